// `tarvolo profile show`: prints the stored profile as the game reads it, for support and
// tests. It reads only: no start is counted and nothing is created in the data folder.
#pragma once

#include <iosfwd>

#include "app/options.h"

namespace tarvolo {

int RunProfileShow(const Options& options, std::ostream& out);

}  // namespace tarvolo
