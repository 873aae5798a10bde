// Host command sequences run with fixed answers, and the UCS reset.
#include "cadlib/host_commands.h"

#include <string>

#include "host/db/database.h"
#include "host/db/resbuf.h"
#include "host/ed/command.h"
#include "host/ed/filter.h"
#include "host/ed/selection.h"

using host::db::ResBuf;
using host::db::ResBufList;
using host::db::RTENAME;
using host::db::RTSTR;

namespace {

// The base point StartOnEntity gives both commands, so MOVE starts from 0,0 and ROTATE turns about
// it.
constexpr const char* kBasePoint = "0,0";

// Wraps a C string as an RTSTR argument for the lists given to host::ed::command.
ResBuf Text(const char* s) { return ResBuf(RTSTR, s); }

// One command on one entity: select it, end the selection, the base point 0,0, then the user's answer.
int StartOnEntity(const char* name, const host::db::EntityName& entity) {
    return host::ed::command({Text(name), ResBuf(RTENAME, entity), Text(""), Text(kBasePoint),
                              ResBuf(RTSTR, std::string(host::ed::kPauseToken))});
}

}  // namespace

int PurgeAllBlocks() { return host::ed::command({Text("_.-purge"), Text("_B"), Text("*"), Text("_N")}); }

int RegenAll() { return host::ed::command({Text("_.regenall")}); }

int ExplodeAllBlockReferences() {
    // The references of model space: a layout's title block stays whole.
    const ResBufList filter = host::ed::modelSpaceOnly({ResBuf(0, "INSERT")});
    // Filled by ssGet and released with ssFree only after EXPLODE has been given the names it
    // holds.
    host::db::EntityName set;
    // When ssGet answers anything but RTNORM there is no set to free, and a model space without
    // references counts as done.
    if (host::ed::ssGet("_X", nullptr, nullptr, &filter, set) != host::db::RTNORM) return host::db::RTNORM;
    // Every name goes after a single command name, so one EXPLODE run takes all the references
    // together.
    ResBufList args = {Text("_.explode")};
    std::int32_t length = 0;
    host::ed::ssLength(set, length);
    for (std::int32_t i = 0; i < length; ++i) {
        host::db::EntityName entity;
        // A name ssName cannot read is left out, so args may hold fewer names than length.
        if (host::ed::ssName(set, i, entity) == host::db::RTNORM) args.emplace_back(RTENAME, entity);
    }
    const int status = host::ed::command(args);
    host::ed::ssFree(set);
    return status;
}

int SetUcsToWorld() {
    host::db::Database* db = host::db::workingDatabase();
    if (!db) return host::db::RTERROR;
    host::db::ObjectPtr<host::db::ViewportTableRecord> active(
        db->recordId(host::db::TableKind::Viewport, "*Active"), host::db::OpenMode::Write);
    // A missing "*Active" record or a failed open leaves active false; either that or a refused
    // UCS change gives RTERROR.
    if (!active || active->setUcsToWorld() != host::db::Status::Ok) return host::db::RTERROR;
    return host::db::RTNORM;
}

int StartMove(const host::db::EntityName& entity) { return StartOnEntity("_.move", entity); }

int StartRotate(const host::db::EntityName& entity) { return StartOnEntity("_.rotate", entity); }
