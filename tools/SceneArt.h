// SPDX-License-Identifier: MIT
// The default scene's pictures: the palette, the four title images and the
// four frames of the spinning ball, made from code alone and the same on
// every run.
#pragma once
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {
struct OutputTemporary;
}

namespace SceneArt {

constexpr int TitleWidth = 320;
constexpr int TitleHeight = 100;
constexpr int BallWidth = 34;
constexpr int BallHeight = 38;
constexpr int Titles = 4;
constexpr int BallFrames = 4;

// Red, green and blue of colour 0, then of colour 1, and so on: 768 bytes of
// 6-bit intensities.
std::array<uint8_t, 768> PaletteFileBytes();

// One picture: Width x Height palette indices, rows from the top.
struct Picture {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Pixels;
};

// Title image n (1..4); the four read as one band when they scroll by.
Picture TitleImage(int n);

// Frame n (1..4) of the spinning ball, on colour 0.
Picture BallFrame(int n);

// A picture as an image file: the pixels, then the "DIMS:" trailer.
std::string ImageFileBytes(const Picture& picture);

// One file of the scene: its DOS name as the program opens it (see
// benchmark/SceneFiles.h) and its bytes.
struct SceneFile {
  std::string_view DosName;
  std::string Bytes;
};

// The scene's nine files, in the order the program loads them: what the scene
// tool writes, and the tests and benchmarks with it.
std::vector<SceneFile> Files();

// Writes the scene's files into dir, making the directories they need: each
// file written whole beside its place and renamed into it, through temporary
// when one is given (its Sync as set; the one that a program removes when a
// signal ends it). Empty when all are written, else "PATH: WHY" for the
// first that could not be; the ones before it stay written.
std::string WriteScene(const std::filesystem::path& dir, Platform::OutputTemporary* temporary = nullptr);

}  // namespace SceneArt
