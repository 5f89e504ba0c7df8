// SPDX-License-Identifier: MIT
#include <array>

#include "platform/Platform.h"
#include "video100h/Video100h.h"

namespace Video100h {

namespace {

constexpr uint16_t HalfRow = Video13h::PageWidth;
constexpr uint16_t ScreenRow = 2 * HalfRow;
constexpr uint16_t ScreenRows = 2 * Video13h::PageHeight;
constexpr uint32_t BankBytes = 0x10000;

// One step of the flip: select a bank, copy a run of whole screen rows from a
// quadrant pair, or copy a span of one quadrant row.
struct FlipStep {
  enum Kind : uint8_t { SelectBank, RowPairs, Span };
  Kind Op;
  uint8_t Bank;      // SelectBank
  uint16_t Dest;     // window offset
  uint8_t Quadrant;  // the source's quadrant; for RowPairs the left one
  uint16_t Source;   // byte offset in the quadrant's page
  uint16_t Amount;   // rows for RowPairs, bytes for Span
};

struct FlipSchedule {
  std::array<FlipStep, 32> Steps{};
  uint8_t Count = 0;
};

// Works the schedule out from the layout, top row to bottom. Screen row y
// starts at linear address ScreenRow * y; bank b holds BankBytes * b up to the
// next bank. A row that lies wholly in the selected bank goes with the rows
// after it that do too and come from the same quadrant pair, as one run of
// row pairs. A row that crosses the bank's end is copied half by half; the
// half that holds the end is cut into a span before it and one after it, and
// the next bank is selected between the two.
constexpr FlipSchedule MakeFlipSchedule() {
  FlipSchedule schedule;
  auto add = [&schedule](FlipStep step) { schedule.Steps[schedule.Count++] = step; };
  uint8_t bank = 0;
  auto bankEnd = [&bank] { return BankBytes * (bank + 1u); };
  auto offset = [&bank](uint32_t address) { return static_cast<uint16_t>(address - BankBytes * bank); };
  add({FlipStep::SelectBank, bank, 0, 0, 0, 0});
  uint16_t y = 0;
  while (y < ScreenRows) {
    const uint32_t start = uint32_t{ScreenRow} * y;
    const uint8_t left = y < Video13h::PageHeight ? 0 : 2;
    const uint16_t row = static_cast<uint16_t>((y % Video13h::PageHeight) * HalfRow);
    if (start + ScreenRow <= bankEnd()) {
      uint32_t rows = (bankEnd() - start) / ScreenRow;
      const uint32_t pairRows = Video13h::PageHeight - y % Video13h::PageHeight;
      if (rows > pairRows) rows = pairRows;
      if (rows > 255) rows = 255;
      add({FlipStep::RowPairs, bank, offset(start), left, row, static_cast<uint16_t>(rows)});
      y = static_cast<uint16_t>(y + rows);
      continue;
    }
    for (uint8_t half = 0; half < 2; ++half) {
      uint32_t at = start + half * HalfRow;
      uint16_t from = row;
      uint16_t length = HalfRow;
      const uint8_t quadrant = static_cast<uint8_t>(left + half);
      if (at < bankEnd() && at + length > bankEnd()) {
        const uint16_t before = static_cast<uint16_t>(bankEnd() - at);
        add({FlipStep::Span, bank, offset(at), quadrant, from, before});
        at += before;
        from = static_cast<uint16_t>(from + before);
        length = static_cast<uint16_t>(length - before);
      }
      if (at >= bankEnd()) {
        ++bank;
        add({FlipStep::SelectBank, bank, 0, 0, 0, 0});
      }
      add({FlipStep::Span, bank, offset(at), quadrant, from, length});
    }
    ++y;
  }
  return schedule;
}

constexpr FlipSchedule Schedule = MakeFlipSchedule();

// The outcome, step by step (window offset; quadrant, source offset; amount):
//   bank 0; rows 0..101 at 0 from Q0|Q1 0; row 102 columns 0..255 at 65280 from Q0 32640
//   bank 1; row 102 columns 256..319 at 0 from Q0 32896, 320..639 at 64 from Q1 32640;
//           rows 103..199 at 384 from Q0|Q1 32960; rows 200..203 at 62464 from Q2|Q3 0;
//           row 204 columns 0..319 at 65024 from Q2 1280, 320..511 at 65344 from Q3 1280
//   bank 2; row 204 columns 512..639 at 0 from Q3 1472; rows 205..306 at 128 from Q2|Q3 1600;
//           row 307 columns 0..127 at 65408 from Q2 34240
//   bank 3; row 307 columns 128..319 at 0 from Q2 34368, 320..639 at 192 from Q3 34240;
//           rows 308..399 at 512 from Q2|Q3 34560
static_assert(Schedule.Count == 18);
static_assert(Schedule.Steps[2].Dest == 65280 && Schedule.Steps[2].Amount == 256);    // row 102 crosses into bank 1
static_assert(Schedule.Steps[9].Dest == 65344 && Schedule.Steps[9].Amount == 192);    // row 204 crosses into bank 2
static_assert(Schedule.Steps[13].Dest == 65408 && Schedule.Steps[13].Amount == 128);  // row 307 crosses into bank 3
static_assert(Schedule.Steps[17].Dest + uint32_t{Schedule.Steps[17].Amount} * ScreenRow ==
              uint32_t{ScreenRow} * ScreenRows - 3 * BankBytes);  // the picture ends in bank 3

}  // namespace

void SetBank(uint8_t bank) {
  const uint16_t position = static_cast<uint16_t>(bank * GranulesPerBank);
  DpmiServices::SetLow16(VbeRegisters.EAX, 0x4F05);
  DpmiServices::SetLow16(VbeRegisters.EBX, 0);
  DpmiServices::SetLow16(VbeRegisters.EDX, position);
  DpmiServices::RealModeInterrupt(0x10, VbeRegisters);
  DpmiServices::SetLow16(VbeRegisters.EAX, 0x4F05);
  DpmiServices::SetLow16(VbeRegisters.EBX, 1);
  DpmiServices::SetLow16(VbeRegisters.EDX, position);
  DpmiServices::RealModeInterrupt(0x10, VbeRegisters);
}

// The copies go through the row transfers chosen for the processor: wider
// moves than 4 bytes, the same bytes.
void CopyRowPairs(const uint8_t* left, const uint8_t* right, uint16_t dest, uint8_t rows) {
  uint8_t* window = Platform::VideoWindow() + dest;
  Video13h::RowTransfer::CopyPairedRows(window, ScreenRow, left, right, HalfRow, HalfRow, rows);
}

// Length div 4 units of 4 bytes: a length that is no multiple of 4 is cut down.
void CopySpan(uint16_t dest, const uint8_t* source, uint16_t length) {
  Video13h::RowTransfer::CopyRows(Platform::VideoWindow() + dest, 0, source, 0, length & ~3u, 1);
}

void ShowVirtualPage(const VirtualPage& page) {
  const auto source = [&page](const FlipStep& step, int quadrant) {
    return page.Quadrants[quadrant]->data() + step.Source;
  };
  for (uint8_t i = 0; i < Schedule.Count; ++i) {
    const FlipStep& step = Schedule.Steps[i];
    switch (step.Op) {
      case FlipStep::SelectBank: SetBank(step.Bank); break;
      case FlipStep::RowPairs:
        CopyRowPairs(source(step, step.Quadrant), source(step, step.Quadrant + 1), step.Dest,
                     static_cast<uint8_t>(step.Amount));
        break;
      case FlipStep::Span: CopySpan(step.Dest, source(step, step.Quadrant), step.Amount); break;
    }
  }
}

}  // namespace Video100h
