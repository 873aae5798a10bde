// Running the laser module in a whole cadhost session: the registry file that sets the module's language, and a
// script run on a drawing with the result saved (both through the tests' one Session).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/sys/tests/scratch_folder.h"
#include "tests/e2e/cadhost_runner.h"
#include "tests/e2e/session.h"

namespace e2e {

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
    std::vector<std::string> args = {"--registry", registry.string()};
    args.insert(args.end(), more.begin(), more.end());
    return Session{folder, "laser", {drawing}}.run(script, args);
}

// Runs `script` (written to `folder`/run.scr) on `drawing` with the laser module loaded in English, and saves the
// drawing as `saved`; answers the run.
inline RunResult runLaserScript(const std::filesystem::path& drawing, const host::sys::testing::ScratchFolder& folder,
                                const std::string& script, const std::filesystem::path& saved) {
    return Session{folder, "laser", {drawing}, registryText(), false}.run(script, {"--save", saved.string()});
}

}  // namespace e2e
