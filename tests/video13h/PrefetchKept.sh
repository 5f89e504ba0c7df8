#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The opaque row loops, which ask for the next row's lines, still hold their
# prefetch instructions in this build: a loop of nothing but prefetches is
# easily proved useless and deleted by an optimiser.
#   PrefetchKept.sh OBJDUMP LIBRARY
set -euo pipefail
objdump=$1
library=$2
"$objdump" -d -r -C --no-show-raw-insn "$library" | awk '
  /^[0-9a-f]+ <.*>:$/ { fn = substr($0, index($0, "<") + 1); sub(/>:$/, "", fn); names[fn] = 1; next }
  fn == "" { next }
  /\tprefetch|\tprfm/ { prefetches[fn] = 1 }
  /PrefetchForWrite/ { calls[fn] = 1 }
  END {
    for (f in names) if (f ~ /PrefetchForWrite/ && prefetches[f]) helper = 1
    for (f in names) {
      if (f !~ /Kernels::.*::(CopyRows|CopyPairedRows)\(/) continue
      ++loops
      if (prefetches[f] || (calls[f] && helper)) continue
      print "no prefetch left in " f
      ++missing
    }
    if (loops == 0) { print "no row loops found"; exit 1 }
    printf "%d row loops, %d without their prefetch\n", loops, missing
    exit missing > 0
  }'
