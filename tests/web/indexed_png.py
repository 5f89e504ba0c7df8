# SPDX-License-Identifier: MIT
"""Reads an 8-bit palette-indexed PNG (the screenshot's format) with the
standard library, and gives its colours as RGBA bytes."""

import struct
import zlib


class PngError(Exception):
    pass


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _unfilter(data, width, height):
    """The pixel bytes of a one-byte-per-pixel image from its filtered rows."""
    stride = width + 1
    if len(data) != stride * height:
        raise PngError(f"{len(data)} bytes of image data for {width} x {height}")
    pixels = bytearray(width * height)
    previous = bytearray(width)
    for y in range(height):
        kind = data[y * stride]
        row = bytearray(data[y * stride + 1:(y + 1) * stride])
        if kind == 1:
            for x in range(1, width):
                row[x] = (row[x] + row[x - 1]) & 0xFF
        elif kind == 2:
            row = bytearray((r + p) & 0xFF for r, p in zip(row, previous))
        elif kind == 3:
            for x in range(width):
                left = row[x - 1] if x else 0
                row[x] = (row[x] + ((left + previous[x]) >> 1)) & 0xFF
        elif kind == 4:
            for x in range(width):
                left = row[x - 1] if x else 0
                upper_left = previous[x - 1] if x else 0
                row[x] = (row[x] + _paeth(left, previous[x], upper_left)) & 0xFF
        elif kind != 0:
            raise PngError(f"row {y}: filter type {kind}")
        pixels[y * width:(y + 1) * width] = row
        previous = row
    return bytes(pixels)


def read(path):
    """(width, height, palette as a list of (r, g, b), pixel indices)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise PngError(f"{path}: not a PNG")
    at = 8
    header = None
    palette = []
    compressed = b""
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
        at += 12 + length
    if header is None:
        raise PngError(f"{path}: no IHDR")
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 3, 0):
        raise PngError(f"{path}: depth {depth}, colour type {colour}, interlace {interlace}; "
                       "expected an 8-bit indexed picture without interlace")
    return width, height, palette, _unfilter(zlib.decompress(compressed), width, height)


def rgba(palette, pixels):
    """The pixels' colours, four bytes each, fully opaque."""
    colours = [bytes(palette[i]) + b"\xff" if i < len(palette) else b"\0\0\0\0" for i in range(256)]
    return b"".join(colours[p] for p in pixels)
