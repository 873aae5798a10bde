// The whole-program tests' one way of starting cadhost: a session of a scratch folder with a registry file written
// there, the source tree's installation folder, the modules to load and the drawings to open, each run given a
// script written to the folder (or the lines of its standard input); and a drawing made by code, a closed outline
// with its holes and whatever else a test adds, written as DXF.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/db/database.h"
#include "host/db/entities.h"
#include "host/dxf/dxf_file.h"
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

// The registry value that makes the nesting job dialog open on the job file `job` (its backslashes doubled).
inline std::string lastJobValue(const std::filesystem::path& job) {
    std::string name = job.string();
    for (std::size_t at = name.find('\\'); at != std::string::npos; at = name.find('\\', at + 2)) name.insert(at, "\\");
    return "\"LastFileNesting\"=\"" + name + "\"\r\n";
}

// The registry values of two clamps of 20 x 10 on every sheet of a nesting job.
inline constexpr const char* kTwoClampsValues =
    "\"Nesing_ClampUse\"=\"1\"\r\n\"Nesing_ClampQuantity\"=\"2\"\r\n\"Nesing_ClampWidth\"=\"20\"\r\n"
    "\"Nesing_ClampHeight\"=\"10\"\r\n";

// cadhost in `folder` with `modules` loaded (a list as --load takes it; none when empty) on `drawings`, with the
// source tree's data as its installation folder unless `install` is off, and with `registry` written to
// `folder`/registry.reg and named by --registry when given.
struct Session {
    const host::sys::testing::ScratchFolder& folder;
    std::string modules;
    std::vector<std::filesystem::path> drawings = {};
    std::optional<std::string> registry = std::nullopt;
    bool install = true;

    std::filesystem::path registryFile() const { return folder / "registry.reg"; }

    // The command line of a run without its script: the drawings, the modules, the installation and the registry.
    std::vector<std::string> arguments() const {
        std::vector<std::string> args;
        for (const std::filesystem::path& d : drawings) args.push_back(d.string());
        if (!modules.empty()) args.insert(args.end(), {"--load", modules});
        if (install) {
            args.insert(args.end(), {"--install", (std::filesystem::path(KESTRION_SOURCE_DIR) / "data").string()});
        }
        if (registry) {
            host::sys::testing::writeBytes(registryFile(), *registry);
            args.insert(args.end(), {"--registry", registryFile().string()});
        }
        return args;
    }

    // Runs `script` (written to `folder`/run.scr), then any `more` arguments (a --save, an --svg).
    RunResult run(const std::string& script, const std::vector<std::string>& more = {}) const {
        const std::filesystem::path file = folder / "run.scr";
        host::sys::testing::writeBytes(file, script);
        std::vector<std::string> args = arguments();
        args.insert(args.end(), {"--script", file.string()});
        args.insert(args.end(), more.begin(), more.end());
        return cadhost(args, folder);
    }

    // Runs the script file `script` as it stands, then any `more` arguments.
    RunResult runFile(const std::filesystem::path& script, const std::vector<std::string>& more = {}) const {
        std::vector<std::string> args = arguments();
        args.insert(args.end(), {"--script", script.string()});
        args.insert(args.end(), more.begin(), more.end());
        return cadhost(args, folder);
    }

    // Runs with `input` as the standard input a person would type, then any `more` arguments.
    RunResult type(const std::string& input, const std::vector<std::string>& more = {}) const {
        std::vector<std::string> args = arguments();
        args.insert(args.end(), more.begin(), more.end());
        return cadhost(args, folder, input);
    }
};

// The test module alone, without an installation folder or a registry file.
inline Session testModuleSession(const host::sys::testing::ScratchFolder& folder) {
    return {folder, "testmodule", {}, std::nullopt, false};
}

// A drawing made by code: entities appended to model space, then written as DXF.
class Drawing {
public:
    // A closed polyline through `corners` (the outline of a plate).
    Drawing& outline(const std::vector<host::ge::Point2d>& corners) {
        auto polyline = std::make_unique<host::db::LwPolyline>();
        unsigned i = 0;
        for (const host::ge::Point2d& c : corners) polyline->addVertexAt(i++, c, 0.0);
        polyline->setClosed(true);
        return add(std::move(polyline));
    }
    Drawing& circle(const host::ge::Point3d& centre, double radius) {
        return add(std::make_unique<host::db::Circle>(centre, radius));
    }
    Drawing& add(std::unique_ptr<host::db::Entity> entity) {
        host::db::ObjectPtr<host::db::BlockTableRecord> space(db_.modelSpaceId(), host::db::OpenMode::Write);
        space->appendEntity(std::move(entity));
        return *this;
    }
    host::db::Database& database() { return db_; }

    void write(const std::filesystem::path& path) const {
        std::string error;
        ASSERT_TRUE(host::dxf::writeDxfFile(db_, path, &error)) << error;
    }

private:
    host::db::Database db_;
};

}  // namespace e2e
