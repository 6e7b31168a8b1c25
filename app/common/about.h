// about.h: what `--version` says of the licence, the same line for every front end.
#pragma once

namespace hs::frontend {

inline constexpr const char* kLicenceLine =
    "Licensed under the MIT licence; see THIRD-PARTY-NOTICES for the parts of others and their licences";

}  // namespace hs::frontend
