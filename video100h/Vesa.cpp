// SPDX-License-Identifier: MIT
#include <cstring>

#include "platform/Platform.h"
#include "platform/base/Bytes.h"
#include "video100h/Video100h.h"

namespace Video100h {

namespace {

constexpr uint16_t VbeBufferSize = 300;

// Fields of the ModeInfoBlock that the report and the flip use.
constexpr std::size_t WinGranularityAt = 4;
constexpr std::size_t WinASegmentAt = 8;
constexpr std::size_t BytesPerScanLineAt = 16;
constexpr std::size_t XResolutionAt = 18;
constexpr std::size_t YResolutionAt = 20;

uint16_t ModeInfoWord(std::size_t offset) { return Platform::Get16(ModeInfo.data() + offset); }

// A refused real-mode call ends the program with the host's error text.
void CallVbe() {
  if (DpmiServices::RealModeInterrupt(0x10, VbeRegisters)) return;
  Platform::ConsoleWriteLine(DpmiServices::DpmiErrorText());
  Platform::Halt(0);
}

// Runs VBE function ax (with CX = cx) on a conventional-memory buffer and
// copies the first 256 bytes of the buffer into block. Without a buffer the
// VBE would write its block to real-mode address 0:0, so that ends the program.
void CallVbeWithBuffer(uint16_t ax, uint16_t cx, std::array<uint8_t, 256>& block, std::string_view missingBuffer) {
  DpmiServices::AllocDosMemory(VbeBuffer, VbeBufferSize);
  if (VbeBuffer.Size == 0) SystemError(missingBuffer);
  DpmiServices::ClearRegisters(VbeRegisters);
  VbeRegisters.ES = VbeBuffer.Segment;
  DpmiServices::SetLow16(VbeRegisters.ECX, cx);
  DpmiServices::SetLow16(VbeRegisters.EAX, ax);
  CallVbe();
  std::memcpy(block.data(), DpmiServices::FarPointerTo(VbeBuffer.ProtectedPointer), block.size());
  DpmiServices::FreeDosMemory(VbeBuffer);
}

void WriteNumberLine(std::string_view label, uint16_t value, std::string_view after = {}) {
  Platform::ConsoleWrite(label);
  Platform::ConsoleWriteNumber(value);
  Platform::ConsoleWriteLine(after);
}

}  // namespace

void GetVbeInfo() { CallVbeWithBuffer(0x4F00, 0, VbeInfo, "No conventional memory for the VBE information block!"); }

void GetModeInfo(uint16_t mode) {
  CallVbeWithBuffer(0x4F01, mode, ModeInfo, "No conventional memory for the VBE mode information block!");
  // A granularity of 0 has no quotient; it leaves the bank step at 0.
  const uint16_t granularity = ModeInfoWord(WinGranularityAt);
  GranulesPerBank = granularity == 0 ? uint8_t{0} : static_cast<uint8_t>(64u / granularity);
}

void InitVesa() {
  SetClipWindow(0, 0, 639, 479);
  GetVbeInfo();
  if (std::memcmp(VbeInfo.data(), "VESA", 4) != 0) {
    Platform::ConsoleWriteLine("VESA VBE      : not found!");
    Platform::ConsoleWriteLine("Please install VBE VESA-driver and run again.");
    Platform::Halt(1);
  }
  Platform::ConsoleWriteLine("VESA VBE      : found!");
  GetModeInfo(GraphicsMode);
  WriteNumberLine("Granularity   : ", ModeInfoWord(WinGranularityAt), " KBytes");
  WriteNumberLine("Bytes per Scan: ", ModeInfoWord(BytesPerScanLineAt));
  WriteNumberLine("Width         : ", ModeInfoWord(XResolutionAt));
  WriteNumberLine("Height        : ", ModeInfoWord(YResolutionAt));
  WriteNumberLine("SegA          : ", ModeInfoWord(WinASegmentAt));
  FreeHeapAtStart = Platform::MemAvail();
}

void SetVesaMode(uint16_t mode) {
  DpmiServices::SetLow16(VbeRegisters.EAX, 0x4F02);
  DpmiServices::SetLow16(VbeRegisters.EBX, mode);
  CallVbe();
}

}  // namespace Video100h
