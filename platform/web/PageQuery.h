// SPDX-License-Identifier: MIT
// The page's query (its address after "?") as the machine's settings: each
// name=value is the setting VBEBENCH_NAME, the name written in lower case
// (frames=120 is VBEBENCH_FRAMES=120). Host-neutral: the native tests read it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

// The settings' "NAME=VALUE" entries of query, in order, percent escapes and
// "+" decoded; a name given twice counts once, as given last. "measure" is
// the page's own and no setting. Returns an empty text when the query is
// taken, else the one line that refuses it: a setting that names a file
// (VBEBENCH_SCREENSHOT, _TRACE, _RESULT, _SAMPLES), since a page writes none.
// Values are judged as the environment's are (ParseSettings), so a name that
// is no setting is refused there.
std::string PageQuerySettings(std::string_view query, std::vector<std::string>& environment);

}  // namespace Platform
