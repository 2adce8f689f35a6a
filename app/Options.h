// The command line, `mandala [options]`, parsed into AppOptions.
#pragma once

#include <filesystem>
#include <string>

#include "core/AppOptions.h"

// False with a one-line reason for an unknown option or a missing or malformed value.
bool ParseOptions(int argc, char** argv, AppOptions& options, std::string& error);

// False with `no page named "NAME"` when --page names neither a page of the theme's table nor a page
// picture in the resources folder (which it then indexes). True without --page.
bool CheckStartPage(const AppOptions& options, std::string& error);

// The --help text.
const char* UsageText();

// The resources beside the running program (ResourcesBesideProgram), else `buildFolder`.
std::string DefaultResourcesFolder(const std::string& buildFolder);
// `<program folder>/resources`, else `<program folder>/../share/mandala/resources` (an installed
// program), whichever is a folder first; else `buildFolder` (the build's resources).
std::string ResourcesBesideProgram(const std::filesystem::path& programFolder, const std::string& buildFolder);
