#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The drawing of the house, made from the includes.

Reads every #include "..." of the program's modules, the tools, the page's
program and platform/, and draws the rooms (folders) as boxes and each room
that includes another as an arrow, into docs/architecture/rooms.dot, and
rooms.svg beside it when Graphviz's dot is there (Debian: graphviz).

  scripts/house.py            redraw the drawing
  scripts/house.py --check    redraw it into a temporary and fail, one line
                              each, when the one in the tree differs, when an
                              arrow goes up, or when a unit reaches itself
                              round a circle of includes

ROOMS below is the order of the house, top to bottom: a room includes only
rooms below it, so no two rooms include each other round a circle either. A
unit is a header and its .cpp, with its second face (the wiring header beside
it, *Wiring.h) and any header without a .cpp that only the
unit includes; no unit may reach itself through the includes, nor any file.
"""
import argparse
import collections
import os
import re
import shutil
import subprocess
import sys

# (room, its box's text, its group): the order of the house, top to bottom. A
# room is a folder, or a file that stands for a room of its own (the program's
# entry and its face). A file in none of them is a fault: a new room gets its
# line here.
ROOMS = [
    ('web', "the page's program, its icon", 'page'),
    ('tools', "vbebench-scene, vbebench-report,\nthe scene's art", 'tools'),
    ('benchmark/main.cpp', "the program's entry:\nboots the machine", 'entry'),
    ('benchmark', 'the scene, the frame loop,\nthe timing and the report', 'program'),
    ('video100h', 'the 640 x 400 virtual page,\nthe banked flip, the VBE', 'program'),
    ('literal', 'the blitters as first written\n(for the tests and the peers)', 'program'),
    ('video13h', '320 x 200 pages, clip window,\nblitters, row transfers, files', 'program'),
    ('dpmi', 'real-mode calls,\nDOS memory blocks', 'program'),
    ('platform/Platform.h', "the program's face:\nthe verbs a DOS program had", 'face'),
    ('platform/web', "a page's devices: the canvas,\nthe page's keys, the query", 'page devices'),
    ('platform', 'the board: Machine (the only wiring),\nSettings, CommandLine', 'board'),
    ('platform/display', "the display's thread,\ndrivers, the screenshot", 'machine'),
    ('platform/keyboard', "key buffer, script, escapes,\nstandard input's thread", 'machine'),
    ('platform/dos', 'runtime, files, console', 'machine'),
    ('platform/pc', 'the chips: adapter, video BIOS,\nDPMI host, real memory, clock', 'machine'),
    ('platform/probe', 'the measuring: frame probe, trace,\nresult record, samples log', 'machine'),
    ('platform/host', 'signals, terminal, status line,\nhints, output files, POSIX', 'machine'),
    ('platform/base', 'bytes, text, printable, numbers,\nframe histogram, build version', 'machine'),
]
# The folders whose files are read: the rooms' own (bench/ and tests/, which
# reach into every room, are not drawn).
FOLDERS = sorted({room.split('/')[0] for room, _, _ in ROOMS})
SOURCES = ('.cpp', '.h', '.inc')
SECOND_FACES = ('Wiring',)
DRAWING = 'docs/architecture/rooms.dot'
PICTURE = 'docs/architecture/rooms.svg'
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')

GROUPS = {
    'program': 'fillcolor="#eaf2fb"',
    'entry': 'fillcolor="#eaf2fb"',
    'face': 'shape=box, style="filled", fillcolor="#fff4cc", color="#c9a227"',
    'board': 'fillcolor="#fde2d9"',
    'machine': 'fillcolor="#ffffff"',
    'page': 'fillcolor="#e6e0f5"',
    'page devices': 'fillcolor="#e6e0f5"',
    'tools': 'fillcolor="#eef7ea"',
}
CLUSTERS = [
    ('program', 'the program (DOS modules)', 'fillcolor="#eaf2fb"; color="#9bb8d8"', ['program']),
    ('platform', 'platform/ (the emulated PC)', 'fillcolor="#f3f3f3"; color="#aaaaaa"', ['page devices', 'board', 'machine']),
]


def room_of(path):
    """The room that a file (a path from the tree's top) is in, or None."""
    names = [room for room, _, _ in ROOMS]
    if path in names:
        return path
    folder = os.path.dirname(path)
    while folder:
        if folder in names:
            return folder
        folder = os.path.dirname(folder)
    return None


def unit_of(path):
    """A file's unit: its folder and name without the extension or a second face's suffix."""
    stem = os.path.splitext(path)[0]
    for suffix in SECOND_FACES:
        if stem.endswith(suffix) and not stem.endswith('/' + suffix):
            return stem[:-len(suffix)]
    return stem


def read_includes(root):
    """Every file of FOLDERS and the files it includes, as paths from the top."""
    files = []
    for folder in FOLDERS:
        for where, dirs, names in os.walk(os.path.join(root, folder)):
            dirs.sort()
            files += [os.path.relpath(os.path.join(where, n), root) for n in sorted(names) if n.endswith(SOURCES)]
    includes = {}
    faults = []
    for path in files:
        includes[path] = []
        with open(os.path.join(root, path), encoding='utf-8') as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                # Beside the file first, then from the top (as the build's include paths).
                for base in (os.path.dirname(path), ''):
                    target = os.path.normpath(os.path.join(base, match.group(1)))
                    if os.path.isfile(os.path.join(root, target)):
                        includes[path].append(target)
                        break
                else:
                    faults.append(f'{path}:{number}: includes "{match.group(1)}", which is no file of the tree')
    return includes, faults


def circles(graph):
    """The strongly connected parts of more than one node (or a node on itself), each sorted."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(start):
        # Tarjan's walk, without recursion: (node, its successors still to see).
        work = [(start, iter(sorted(graph.get(start, ()))))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            node, successors = work[-1]
            for successor in successors:
                if successor not in index:
                    index[successor] = low[successor] = len(index)
                    stack.append(successor)
                    on_stack.add(successor)
                    work.append((successor, iter(sorted(graph.get(successor, ())))))
                    break
                if successor in on_stack:
                    low[node] = min(low[node], index[successor])
            else:
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[node])
                if low[node] == index[node]:
                    part = []
                    while True:
                        member = stack.pop()
                        on_stack.discard(member)
                        part.append(member)
                        if member == node:
                            break
                    if len(part) > 1 or node in graph.get(node, ()):
                        found.append(sorted(part))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return sorted(found)


def units(includes):
    """The units' graph: a header without a .cpp that one unit alone includes is part of it."""
    unit = {path: unit_of(path) for path in includes}
    implemented = {unit[p] for p in includes if p.endswith('.cpp')}
    includers = collections.defaultdict(set)
    for path, targets in includes.items():
        for target in targets:
            includers[target].add(unit[path])
    for path in includes:
        others = includers[path] - {unit[path]}
        if unit[path] not in implemented and len(others) == 1 and not path.endswith('.cpp'):
            unit[path] = next(iter(others))
    graph = collections.defaultdict(set)
    for path, targets in includes.items():
        for target in targets:
            if unit[target] != unit[path]:
                graph[unit[path]].add(unit[target])
    return graph


def survey(root):
    """The rooms that hold files, the arrows between them (each with a file that makes it) and the faults."""
    includes, faults = read_includes(root)
    order = {room: place for place, (room, _, _) in enumerate(ROOMS)}
    present, arrows = set(), {}
    for path in sorted(includes):
        source = room_of(path)
        if source is None:
            faults.append(f'{path} is in no room of the house (add its room to ROOMS in scripts/house.py)')
            continue
        present.add(source)
        for target in includes[path]:
            destination = room_of(target)
            if destination is not None and destination != source:
                arrows.setdefault((source, destination), f'{path} includes {target}')
    for (source, destination), example in sorted(arrows.items()):
        if order[destination] < order[source]:
            faults.append(f'an arrow goes up: {source} includes {destination}, a room above it ({example})')
    file_graph = {path: set(targets) for path, targets in includes.items()}
    for part in circles(file_graph):
        faults.append('a file includes itself round a circle: ' + ', '.join(part))
    for part in circles(units(includes)):
        faults.append('a unit reaches itself round a circle of includes: ' + ', '.join(part))
    return present, arrows, faults


def quoted(text):
    return '"' + text.replace('\\', '\\\\').replace('"', '\\"').replace('\n', '\\n') + '"'


def drawing(present, arrows):
    """The drawing's Graphviz text: the rooms that hold files, in ROOMS' order, and the arrows, sorted."""
    lines = [
        '// SPDX-License-Identifier: MIT',
        '// Made by scripts/house.py from the includes; do not edit. Every arrow is',
        '// a room that includes another, and points down.',
        'digraph rooms {',
        '  graph [rankdir=TB, fontname="Helvetica", fontsize=11, nodesep=0.35, ranksep=0.45, newrank=true];',
        '  node [shape=box, style="rounded,filled", fontname="Helvetica", fontsize=10, fillcolor="#ffffff"];',
        '  edge [color="#555555", arrowsize=0.7];',
    ]

    def box(room, text, group):
        name = room if room.endswith(SOURCES) else room + '/'
        return f'{quoted(room)} [label={quoted(name + chr(10) + text)}, {GROUPS[group]}];'

    placed = set()
    for cluster, label, style, groups in CLUSTERS:
        members = [(r, t, g) for r, t, g in ROOMS if g in groups and r in present]
        if not members:
            continue
        lines.append(f'  subgraph cluster_{cluster} {{')
        lines.append(f'    label={quoted(label)}; style="rounded,filled"; {style};')
        lines += ['    ' + box(*member) for member in members]
        lines.append('  }')
        placed.update(r for r, _, _ in members)
    lines += ['  ' + box(r, t, g) for r, t, g in ROOMS if r in present and r not in placed]
    # The face only gathers the devices' own headers: its arrows are dashed.
    group = {room: g for room, _, g in ROOMS}
    for source, destination in sorted(arrows):
        style = ' [style=dashed]' if group[source] == 'face' else ''
        lines.append(f'  {quoted(source)} -> {quoted(destination)}{style};')
    lines.append('}')
    return '\n'.join(lines) + '\n'


def graphviz_version():
    """dot's version ("2.43.0"), or None when there is no dot."""
    if shutil.which('dot') is None:
        return None
    said = subprocess.run(['dot', '-V'], capture_output=True, text=True, check=True).stderr
    match = re.search(r'version (\S+)', said)
    return match.group(1) if match else said.strip()


def picture(dot_text):
    return subprocess.run(['dot', '-Tsvg'], input=dot_text, capture_output=True, text=True, check=True).stdout


def main():
    parser = argparse.ArgumentParser(description='Draws the house from the includes.')
    parser.add_argument('--check', action='store_true', help='fail when the drawing differs or the house is unsound')
    parser.add_argument('--root', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'),
                        help='the tree (default: the one this script is in)')
    options = parser.parse_args()
    root = os.path.abspath(options.root)
    me = 'scripts/house.py'

    present, arrows, faults = survey(root)
    text = drawing(present, arrows)
    version = graphviz_version()
    drawing_path, picture_path = os.path.join(root, DRAWING), os.path.join(root, PICTURE)

    if not options.check:
        for fault in faults:
            print(f'{me}: {fault}', file=sys.stderr)
        os.makedirs(os.path.dirname(drawing_path), exist_ok=True)
        with open(drawing_path, 'w', encoding='utf-8') as out:
            out.write(text)
        if version is None:
            print(f'{me}: {DRAWING} written; no dot (Debian: graphviz), so {PICTURE} is not redrawn', file=sys.stderr)
        else:
            with open(picture_path, 'w', encoding='utf-8') as out:
                out.write(picture(text))
        return 1 if faults else 0

    # The check: the drawing made anew, in memory, against the tree's.
    try:
        with open(drawing_path, encoding='utf-8') as kept:
            kept_text = kept.read()
    except FileNotFoundError:
        kept_text = None
    if kept_text is None:
        faults.append(f'{DRAWING} is missing: run {me} to draw it')
    elif kept_text != text:
        kept_arrows = {line.strip() for line in kept_text.splitlines() if '->' in line}
        made_arrows = {line.strip() for line in text.splitlines() if '->' in line}
        changes = [f'+{a}' for a in sorted(made_arrows - kept_arrows)] + [f'-{a}' for a in sorted(kept_arrows - made_arrows)]
        changes = [c.replace('"', '').replace(';', '') for c in changes]
        more = f' and {len(changes) - 6} more' if len(changes) > 6 else ''
        what = (', '.join(changes[:6]) + more) or 'the rooms or their text'
        faults.append(f'{DRAWING} differs from the includes ({what}): run {me} to redraw it')
    if kept_text == text and version is not None and os.path.exists(picture_path):
        with open(picture_path, encoding='utf-8') as kept:
            kept_picture = kept.read()
        made_by = re.search(r'Generated by graphviz version (\S+)', kept_picture)
        if made_by and made_by.group(1) == version:
            if kept_picture != picture(text):
                faults.append(f'{PICTURE} differs from {DRAWING}: run {me} to redraw it')
        else:
            print(f'{me}: {PICTURE} not compared: it was drawn by another version of Graphviz than {version}')
    for fault in faults:
        print(f'{me}: {fault}', file=sys.stderr)
    if faults:
        return 1
    print(f'{me}: {len(present)} rooms, {len(arrows)} arrows, none up, no circle; the drawing is up to date')
    return 0


if __name__ == '__main__':
    sys.exit(main())
