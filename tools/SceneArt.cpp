// SPDX-License-Identifier: MIT
#include "SceneArt.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "benchmark/SceneFiles.h"
#include "platform/host/OutputFile.h"

namespace SceneArt {

// Files indexes both name tables by n - 1 for n up to Titles and BallFrames, so their sizes must
// match these counts.
static_assert(Benchmark::TitleImageNames.size() == Titles && Benchmark::SpriteFrameNames.size() == BallFrames);

namespace {

// ---------------------------------------------------------------- palette

// Where the colour ramps lie in the palette.
constexpr int SkyRamp = 1;  // 1..31, and the three ramps after it, 32 each
// The first colour of each card's background ramp. Card 1 starts at 1 and not 0 because colour 0
// stays black; that is why the sky ramp has 31 entries where the others have 32.
constexpr int BackgroundRamps[Titles] = {1, 32, 64, 96};
constexpr int FireRamp = 128;   // 128..159, the lettering
constexpr int RedRamp = 160;    // 160..191, the ball's red panels
constexpr int CreamRamp = 192;  // 192..223, the ball's light panels
constexpr int GreyRamp = 224;   // 224..239, the sparkles
constexpr int GoldRamp = 240;   // 240..255, the frame of the title cards
// BackgroundColour adds at most RampLength - 2 to a ramp's first colour, so card 1 never passes
// colour 31.
constexpr int RampLength = 32;
constexpr int ShortRampLength = 16;

// One control point of a ramp: a colour at a position along it.
struct Stop {
  double At;                // 0..1 along the ramp
  double Red, Green, Blue;  // 6-bit intensities
};

// Fills colours first..first + length - 1 by linear interpolation between the stops, which must be
// at least two, in rising At. For each colour, k is the segment whose end lies at or past t; a t
// past the last stop stays in the last segment. Example: length 32 with stops at 0, 0.5 and 1
// gives colour 16 t = 16/31 ≈ 0.516, so k = 1 and f ≈ 0.032. The caller keeps first + length
// within 256.
void Ramp(std::array<uint8_t, 768>& bytes, int first, int length, std::initializer_list<Stop> stops) {
  const std::vector<Stop> s(stops);
  for (int i = 0; i < length; ++i) {
    // A one-colour ramp takes the first stop, which avoids dividing by zero.
    const double t = length == 1 ? 0.0 : static_cast<double>(i) / (length - 1);
    std::size_t k = 0;
    while (k + 2 < s.size() && t > s[k + 1].At) ++k;
    const double span = s[k + 1].At - s[k].At;
    // Two stops at the same position give a zero span; f is then 0 and the left stop's colour is
    // used.
    const double f = span <= 0 ? 0.0 : std::clamp((t - s[k].At) / span, 0.0, 1.0);
    const auto mix = [&](double a, double b) { return static_cast<uint8_t>(std::lround(a + (b - a) * f)); };
    const int colour = first + i;
    bytes[3 * colour] = mix(s[k].Red, s[k + 1].Red);
    bytes[3 * colour + 1] = mix(s[k].Green, s[k + 1].Green);
    bytes[3 * colour + 2] = mix(s[k].Blue, s[k + 1].Blue);
  }
}

// ------------------------------------------------------------------- font

// A 5 x 7 font, one text row per glyph row, '#' for a set pixel.
struct Glyph {
  char Code;
  // Each row holds GlyphWidth characters, indexed [row][col] by GlyphSet.
  std::array<std::string_view, 7> Rows;
};

constexpr Glyph Font[] = {
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"###..", "#..#.", "#...#", "#...#", "#...#", "#..#.", "###.."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
};

constexpr int GlyphWidth = 5;
constexpr int GlyphHeight = 7;
// One blank column between glyphs; the last glyph has no trailing gap.
constexpr int GlyphAdvance = 6;

// A linear search; a character not in Font, such as a lowercase letter, throws logic_error. Every
// character of TitleTexts is in Font.
const Glyph& GlyphOf(char c) {
  for (const Glyph& g : Font) {
    if (g.Code == c) return g;
  }
  throw std::logic_error(std::string("no glyph for '") + c + "'");
}

// Out-of-range cells read as unset, so the neighbour probes in TextMask may step off the glyph.
bool GlyphSet(const Glyph& g, int col, int row) {
  return col >= 0 && col < GlyphWidth && row >= 0 && row < GlyphHeight && g.Rows[row][col] == '#';
}

// A mask of the text at `scale` pixels per font pixel. Diagonal steps of the
// font are joined by a stroke as thick as the others, so slopes run smooth.
struct Mask {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Bits;
  // Out-of-range coordinates read as unset; the outline and shadow passes rely on this at the
  // mask's edges.
  bool At(int x, int y) const { return x >= 0 && x < Width && y >= 0 && y < Height && Bits[y * Width + x] != 0; }
};

// Distance from point p to segment ab: p is projected onto the line, the projection is clamped to
// the segment, and the distance to that point is taken. TextMask passes endpoints one column and
// one row apart.
double SegmentDistance(double px, double py, double ax, double ay, double bx, double by) {
  const double vx = bx - ax, vy = by - ay;
  const double t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0, 1.0);
  const double dx = px - (ax + t * vx), dy = py - (ay + t * vy);
  return std::sqrt(dx * dx + dy * dy);
}

// Example: "VBEBENCH" at scale 6 gives a mask (8 * 6 - 1) * 6 = 282 wide and 42 high.
Mask TextMask(std::string_view text, int scale) {
  Mask mask;
  mask.Width = (static_cast<int>(text.size()) * GlyphAdvance - 1) * scale;
  mask.Height = GlyphHeight * scale;
  mask.Bits.assign(static_cast<std::size_t>(mask.Width * mask.Height), 0);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Glyph& g = GlyphOf(text[i]);
    // The glyph's left edge in mask pixels; the gap columns between glyphs are never written and
    // stay 0.
    const int left = static_cast<int>(i) * GlyphAdvance * scale;
    for (int py = 0; py < mask.Height; ++py) {
      for (int px = 0; px < GlyphWidth * scale; ++px) {
        const int col = px / scale, row = py / scale;
        bool on = GlyphSet(g, col, row);
        // Join this cell's diagonal neighbours where the font steps diagonally.
        const double cx = (px + 0.5) / scale, cy = (py + 0.5) / scale;
        // Every pair of neighbouring rows is tried; the loops stop once the pixel is on.
        for (int r = 0; r < GlyphHeight - 1 && !on; ++r) {
          for (int c = 0; c < GlyphWidth && !on; ++c) {
            for (const int dc : {-1, 1}) {
              // A diagonal step: cell (c, r) and the cell one row down and one column to the side
              // are both set.
              if (!GlyphSet(g, c, r) || !GlyphSet(g, c + dc, r + 1)) continue;
              // If either corner between them is set, the cells already join orthogonally and need
              // no diagonal stroke.
              if (GlyphSet(g, c + dc, r) || GlyphSet(g, c, r + 1)) continue;
              // The pixel joins the stroke when its centre lies within 0.56 font pixels of the
              // line between the two cells' centres.
              if (SegmentDistance(cx, cy, c + 0.5, r + 0.5, c + dc + 0.5, r + 1.5) <= 0.56) on = true;
            }
          }
        }
        if (on) mask.Bits[py * mask.Width + left + px] = 1;
      }
    }
  }
  return mask;
}

// ----------------------------------------------------------------- titles

constexpr std::string_view TitleTexts[Titles] = {"VBEBENCH", "640 X 400", "256 COLOURS", "MODE 100H"};
// The black rows sit just inside these, at y = 4 and y = 95.
constexpr int FrameRows = 4;  // gold rows at the top and the bottom

// A small fixed sequence of numbers for the sparkles.
struct Sequence {
  // A linear congruential generator with a fixed seed, so the sparkles fall the same on every run.
  uint32_t State;
  int Below(int n) {
    State = State * 1103515245u + 12345u;
    // Takes the upper bits of the state; n must be positive.
    return static_cast<int>((State >> 16) % static_cast<uint32_t>(n));
  }
};

uint8_t BackgroundColour(int n, int x, int y) {
  // A vertical ramp, lighter towards the bottom, with diagonal bands whose
  // phase runs on from one card to the next.
  const int bandX = (n - 1) * TitleWidth + x;
  const int inner = y - FrameRows;
  const int innerHeight = TitleHeight - 2 * FrameRows;
  int shade = 3 + inner * 22 / innerHeight;
  if (((bandX + y) / 10) % 4 == 0) shade += 4;
  return static_cast<uint8_t>(BackgroundRamps[n - 1] + std::min(shade, RampLength - 2));
}

}  // namespace

// Starts all zero, so colour 0 stays black. The ramps fill 1..255 in order, each starting where
// the one before it ends, without overlap.
std::array<uint8_t, 768> PaletteFileBytes() {
  std::array<uint8_t, 768> bytes{};
  Ramp(bytes, SkyRamp, RampLength - 1, {{0, 2, 3, 12}, {0.5, 8, 16, 40}, {1, 22, 42, 62}});
  Ramp(bytes, 32, RampLength, {{0, 8, 2, 14}, {0.5, 28, 8, 40}, {1, 56, 36, 62}});
  Ramp(bytes, 64, RampLength, {{0, 2, 10, 4}, {0.5, 10, 32, 12}, {1, 42, 62, 32}});
  Ramp(bytes, 96, RampLength, {{0, 2, 10, 14}, {0.5, 6, 30, 36}, {1, 38, 62, 62}});
  Ramp(bytes, FireRamp, RampLength,
       {{0, 16, 0, 0}, {0.3, 48, 8, 0}, {0.6, 63, 36, 0}, {0.85, 63, 60, 20}, {1, 63, 63, 52}});
  Ramp(bytes, RedRamp, RampLength, {{0, 10, 0, 2}, {0.55, 46, 4, 8}, {0.85, 63, 26, 28}, {1, 63, 50, 50}});
  Ramp(bytes, CreamRamp, RampLength, {{0, 14, 12, 8}, {0.5, 44, 40, 28}, {0.85, 62, 59, 50}, {1, 63, 63, 63}});
  Ramp(bytes, GreyRamp, ShortRampLength, {{0, 8, 8, 10}, {1, 63, 63, 63}});
  Ramp(bytes, GoldRamp, ShortRampLength, {{0, 20, 12, 0}, {0.5, 50, 36, 4}, {0.8, 63, 56, 20}, {1, 63, 63, 48}});
  return bytes;
}

Picture TitleImage(int n) {
  // The number is checked first because it indexes TitleTexts and BackgroundRamps.
  if (n < 1 || n > Titles) throw std::out_of_range("title image number");
  Picture p{TitleWidth, TitleHeight, std::vector<uint8_t>(TitleWidth * TitleHeight)};
  // No bounds check: every x and y passed to it must lie inside the picture.
  const auto at = [&p](int x, int y) -> uint8_t& { return p.Pixels[static_cast<std::size_t>(y * p.Width + x)]; };

  // The card: a gold frame, a black line inside it, the banded background.
  constexpr uint8_t TopFrame[FrameRows] = {GoldRamp + 15, GoldRamp + 12, GoldRamp + 9, GoldRamp + 6};
  constexpr uint8_t BottomFrame[FrameRows] = {GoldRamp + 8, GoldRamp + 6, GoldRamp + 4, GoldRamp + 2};
  for (int y = 0; y < TitleHeight; ++y) {
    for (int x = 0; x < TitleWidth; ++x) {
      if (y < FrameRows) {
        at(x, y) = TopFrame[y];
      } else if (y >= TitleHeight - FrameRows) {
        at(x, y) = BottomFrame[y - (TitleHeight - FrameRows)];
      } else if (y == FrameRows || y == TitleHeight - FrameRows - 1) {
        at(x, y) = 0;
      } else {
        at(x, y) = BackgroundColour(n, x, y);
      }
    }
  }

  // The lettering, as large as fits, centred.
  const std::string_view text = TitleTexts[n - 1];
  // The largest scale at which the text is at most TitleWidth - 28 = 292 wide and 56 high.
  // "VBEBENCH" is 47 font pixels wide, so scale 6 fits (282) and 7 does not (329); "256 COLOURS"
  // stops at 4 (260).
  int scale = 1;
  while ((static_cast<int>(text.size()) * GlyphAdvance - 1) * (scale + 1) <= TitleWidth - 28 &&
         GlyphHeight * (scale + 1) <= 56) {
    ++scale;
  }
  const Mask mask = TextMask(text, scale);
  const int left = (TitleWidth - mask.Width) / 2;
  // Centred, then raised 2 rows. Scale 6 gives top = (100 - 42) / 2 - 2 = 27.
  const int top = (TitleHeight - mask.Height) / 2 - 2;
  // The shadow's offset: at least 2, and 4 at scale 6.
  const int drop = std::max(2, scale / 2 + 1);

  // Sparkles on the background, kept clear of the lettering.
  Sequence sequence{static_cast<uint32_t>(n) * 7919u};
  for (int k = 0; k < 14; ++k) {
    const int x = 3 + sequence.Below(TitleWidth - 6);
    // y falls in 7..92, so even a big sparkle's arms (±2) stay on rows 5..94, inside the black
    // lines; x in 3..316 likewise stays in the picture.
    const int y = FrameRows + 3 + sequence.Below(TitleHeight - 2 * FrameRows - 6);
    // Sparkles too near the lettering, its shadow or a six-pixel margin are dropped, so fewer than
    // 14 may appear. A dropped one uses two numbers of the sequence instead of three.
    if (x > left - 6 && x < left + mask.Width + drop + 6 && y > top - 6 && y < top + mask.Height + drop + 6) continue;
    // About one in three gets the longer arms.
    const bool big = sequence.Below(3) == 0;
    at(x, y) = GreyRamp + 15;
    for (const auto& [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) at(x + dx, y + dy) = GreyRamp + 9;
    if (big) {
      for (const auto& [dx, dy] : {std::pair{-2, 0}, {2, 0}, {0, -2}, {0, 2}}) at(x + dx, y + dy) = GreyRamp + 5;
    }
  }

  // Covers the mask widened by one column on the left and extended right and down by drop + 1 for
  // the shadow and outline.
  for (int y = 0; y < mask.Height + drop + 1; ++y) {
    for (int x = -1; x < mask.Width + drop + 1; ++x) {
      const int px = left + x, py = top + y;
      if (mask.At(x, y)) {
        // Fire from light at the top to deep orange at the bottom, with a
        // bright edge along the top of each stroke.
        int shade = 29 - y * 17 / mask.Height;
        // The top two pixels of each stroke take the brightest colour of the ramp.
        if (!mask.At(x, y - 1) || !mask.At(x, y - 2)) shade = 31;
        at(px, py) = static_cast<uint8_t>(FireRamp + shade);
        continue;
      }
      // A pixel next to the lettering in any of the eight directions is outline.
      bool outline = false;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) outline = outline || mask.At(x + dx, y + dy);
      }
      if (outline) {
        // The outline is drawn over the shadow where both could fall.
        at(px, py) = FireRamp + 2;
      } else if (mask.At(x - drop, y - drop)) {
        at(px, py) = 0;  // the drop shadow
      }
    }
  }
  return p;
}

Picture BallFrame(int n) {
  if (n < 1 || n > BallFrames) throw std::out_of_range("ball frame number");
  // Pixels outside the disc stay colour 0.
  Picture p{BallWidth, BallHeight, std::vector<uint8_t>(BallWidth * BallHeight, 0)};

  constexpr double Pi = 3.14159265358979323846;
  constexpr double Radius = 16.0;
  // The centre (17, 19) with radius 16 spans the full 34-pixel width; the height leaves 3 spare
  // rows above and below.
  constexpr double CentreX = BallWidth / 2.0;
  constexpr double CentreY = BallHeight / 2.0;
  constexpr int Panels = 8;  // red and cream in turn around the ball
  // One frame turns the ball by a quarter of a red and cream pair, so four
  // frames make a seamless loop.
  const double turn = (n - 1) * (2 * Pi / (Panels / 2)) / BallFrames;
  const double tilt = 0.35;  // the spin axis leans towards the viewer

  // Light from the upper left, in front.
  const double lx = -0.45, ly = -0.6, lz = 0.66;
  const double ll = std::sqrt(lx * lx + ly * ly + lz * lz);
  // The half vector between the light and the view direction (0, 0, 1), normalised by hl below,
  // for a Blinn-Phong highlight.
  const double hx = lx / ll, hy = ly / ll, hz = lz / ll + 1.0;
  const double hl = std::sqrt(hx * hx + hy * hy + hz * hz);

  for (int y = 0; y < BallHeight; ++y) {
    for (int x = 0; x < BallWidth; ++x) {
      const double dx = (x + 0.5 - CentreX) / Radius;
      // The pixel centre on a unit sphere; d2 > 1 lies outside the ball.
      const double dy = (y + 0.5 - CentreY) / Radius;
      const double d2 = dx * dx + dy * dy;
      if (d2 > 1.0) continue;
      // dz is the front hemisphere's depth, towards the viewer.
      const double dz = std::sqrt(1.0 - d2);

      // The point in the ball's own frame: undo the tilt, then the spin.
      const double ty = dy * std::cos(tilt) - dz * std::sin(tilt);
      const double tz = dy * std::sin(tilt) + dz * std::cos(tilt);
      const double longitude = std::atan2(dx, tz) + turn;
      const int panel = static_cast<int>(std::floor(longitude / (2 * Pi / Panels)));
      // Floor and the double modulo keep panels alternating across negative longitudes: panel -1
      // gives 1, so cream.
      const bool red = ((panel % 2) + 2) % 2 == 0;
      const bool cap = ty < -0.86;  // a cream cap at the top pole

      const double diffuse = std::max(0.0, (dx * lx + dy * ly + dz * lz) / ll);
      const double specular = std::pow(std::max(0.0, (dx * hx + dy * hy + dz * hz) / hl), 40);
      // A floor of 0.16 keeps the unlit side from going black.
      const double light = std::min(1.0, 0.16 + 0.84 * diffuse);
      const int ramp = red && !cap ? RedRamp : CreamRamp;
      // Diffuse light reaches at most shade 27; the four colours above it are kept for the
      // highlight, where specular > 0.55 takes 31 and > 0.3 takes at least 29.
      int shade = static_cast<int>(std::lround(light * (RampLength - 5)));
      if (specular > 0.55)
        shade = RampLength - 1;
      else if (specular > 0.3)
        shade = std::max(shade, RampLength - 3);
      p.Pixels[static_cast<std::size_t>(y * BallWidth + x)] = static_cast<uint8_t>(ramp + shade);
    }
  }
  return p;
}

// The pixel indices row by row, then a text trailer with no newline; a title image ends with
// "DIMS:0 0 319 99".
std::string ImageFileBytes(const Picture& picture) {
  std::string bytes(picture.Pixels.begin(), picture.Pixels.end());
  bytes += "DIMS:0 0 " + std::to_string(picture.Width - 1) + " " + std::to_string(picture.Height - 1);
  return bytes;
}

// Nine files: the palette first, then the titles, then the ball frames, named from the Benchmark
// tables at n - 1.
std::vector<SceneFile> Files() {
  std::vector<SceneFile> files;
  const auto palette = PaletteFileBytes();
  files.push_back({Benchmark::PaletteFileName, std::string(palette.begin(), palette.end())});
  for (int n = 1; n <= Titles; ++n) files.push_back({Benchmark::TitleImageNames[n - 1], ImageFileBytes(TitleImage(n))});
  for (int n = 1; n <= BallFrames; ++n) {
    files.push_back({Benchmark::SpriteFrameNames[n - 1], ImageFileBytes(BallFrame(n))});
  }
  return files;
}

std::string WriteScene(const std::filesystem::path& dir, Platform::OutputTemporary* temporary) {
  namespace fs = std::filesystem;
  Platform::OutputTemporary own;
  // A given temporary is written through; otherwise a local one is used.
  Platform::OutputTemporary& through = temporary != nullptr ? *temporary : own;
  // Files() builds every file's bytes before the first is written.
  for (const SceneFile& file : Files()) {
    const fs::path path = dir / Benchmark::SceneFilePath(file.DosName);
    const fs::path folder = path.parent_path();
    std::error_code error;
    // The error_code form reports failure instead of throwing; a folder that already exists is no
    // error.
    fs::create_directories(folder, error);
    if (error) return folder.string() + ": " + error.message();
    // Refuses a folder path that exists but is not a directory.
    if (!fs::is_directory(folder, error)) return folder.string() + ": not a directory";
    // A nonzero result is an errno value, turned into its reason by strerror.
    if (const int failed = Platform::OutputWriteWhole(through, path.string(), file.Bytes); failed != 0) {
      return path.string() + ": " + std::strerror(failed);
    }
  }
  // Empty means every file was written.
  return {};
}

}  // namespace SceneArt
