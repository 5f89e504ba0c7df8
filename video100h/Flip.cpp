#include <cstring>

#include "platform/Platform.h"
#include "video100h/Video100h.h"

namespace Video100h {

namespace {

constexpr uint16_t HalfRow = 320;
constexpr uint16_t ScreenRow = 640;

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
  const uint8_t* q0 = page.Quadrants[0]->data();
  const uint8_t* q1 = page.Quadrants[1]->data();
  const uint8_t* q2 = page.Quadrants[2]->data();
  const uint8_t* q3 = page.Quadrants[3]->data();

  SetBank(0);                               // bank 0: rows 0..101, row 102 columns 0..255
  CopyRowPairs(q0, q1, 0, 102);
  CopySpan(65280, q0 + 32640, 256);
  SetBank(1);                               // bank 1: the rest of row 102, rows 103..203, row 204 up to column 511
  CopySpan(0, q0 + 32896, 64);
  CopySpan(64, q1 + 32640, 320);
  CopyRowPairs(q0 + 32960, q1 + 32960, 384, 97);
  CopyRowPairs(q2, q3, 62464, 4);
  CopySpan(65024, q2 + 1280, 320);
  CopySpan(65344, q3 + 1280, 192);
  SetBank(2);                               // bank 2: the rest of row 204, rows 205..306, row 307 up to column 127
  CopySpan(0, q3 + 1472, 128);
  CopyRowPairs(q2 + 1600, q3 + 1600, 128, 102);
  CopySpan(65408, q2 + 34240, 128);
  SetBank(3);                               // bank 3: the rest of row 307, rows 308..399
  CopySpan(0, q2 + 34368, 192);
  CopySpan(192, q3 + 34240, 320);
  CopyRowPairs(q2 + 34560, q3 + 34560, 512, 92);
}

}  // namespace Video100h
