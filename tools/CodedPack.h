#pragma once

#include <string>

// Turns the plain sources under assetsDir (Tables/*.csv, Levels/*.json) into
// their coded forms under outDir (Tables/, Levels/). Returns false and fills
// *error (when given) with the file and line that stopped the pack.
bool packCodedForms(const std::string& assetsDir, const std::string& outDir, std::string* error);
