// Running the laser module in a whole cadhost session: the registry file that sets the module's language, and a
// script run on a drawing with the result saved.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/sys/tests/scratch_folder.h"
#include "tests/e2e/cadhost_runner.h"

namespace e2e {

// The text of a registry file that sets the module's language ("EN" or "RU") and any further `values` (lines
// "\"Name\"=\"value\"\r\n").
inline std::string registryText(const std::string& language = "EN", const std::string& values = "") {
    return "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kestrion\\20.0]\r\n"
           "\"LangMenu\"=\"" +
           language + "\"\r\n" + values;
}

// Writes `folder`/registry.reg with registryText(language, values), and answers its path.
inline std::filesystem::path writeLanguageRegistry(const host::sys::testing::ScratchFolder& folder,
                                                   const std::string& language = "EN",
                                                   const std::string& values = "") {
    const std::filesystem::path registry = folder / "registry.reg";
    host::sys::testing::writeBytes(registry, registryText(language, values));
    return registry;
}

// Runs `script` (written to `folder`/run.scr) on `drawing` with the laser module, the source tree's data and the
// registry file `registry`, then any `more` arguments (a --save); answers the run.
inline RunResult runLaserWithData(const std::filesystem::path& drawing, const host::sys::testing::ScratchFolder& folder,
                                  const std::filesystem::path& registry, const std::string& script,
                                  const std::vector<std::string>& more = {}) {
    host::sys::testing::writeBytes(folder / "run.scr", script);
    std::vector<std::string> args = {drawing.string(), "--load", "laser", "--install",
                                     (std::filesystem::path(KESTRION_SOURCE_DIR) / "data").string(), "--registry",
                                     registry.string(), "--script", (folder / "run.scr").string()};
    args.insert(args.end(), more.begin(), more.end());
    return cadhost(args, folder);
}

// Runs `script` (written to `folder`/run.scr) on `drawing` with the laser module loaded in English, and saves the
// drawing as `saved`; answers the run.
inline RunResult runLaserScript(const std::filesystem::path& drawing, const host::sys::testing::ScratchFolder& folder,
                                const std::string& script, const std::filesystem::path& saved) {
    const std::filesystem::path registry = writeLanguageRegistry(folder);
    host::sys::testing::writeBytes(folder / "run.scr", script);
    return cadhost({drawing.string(), "--load", "laser", "--registry", registry.string(), "--script",
                    (folder / "run.scr").string(), "--save", saved.string()},
                   folder);
}

}  // namespace e2e
