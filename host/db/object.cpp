// The database object base: owner, erase flag, reactors, extended data and the write-enable contract.
#include "host/db/object.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "host/db/database.h"
#include "host/sys/text_case.h"

namespace host::db {

namespace {

constexpr int kXDataApp = 1001;
constexpr int kXDataString = 1000;
constexpr int kXDataControl = 1002;
constexpr int kXDataLayer = 1003;
constexpr int kXDataBinary = 1004;
constexpr int kXDataHandle = 1005;
constexpr int kXDataPointFirst = 1010, kXDataPointLast = 1013;
constexpr int kXDataRealFirst = 1040, kXDataRealLast = 1042;
constexpr int kXDataInt16 = 1070;
constexpr int kXDataInt32 = 1071;

template <class T>
bool holds(const ResBuf& rb) {
    return std::holds_alternative<T>(rb.value);
}

bool isFinite(const ge::Point3d& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

// One item of an application's list: the codes and values extended data may hold. `depth` follows the 1002
// braces, which must open before they close.
bool validItem(const ResBuf& rb, int& depth) {
    switch (rb.code) {
    case kXDataString:
    case kXDataLayer: return holds<std::string>(rb);
    case kXDataControl:
        if (rb.str() == "{") return ++depth, true;
        // A "}" is valid only when a "{" is still open: at depth 0 it answers false, and setXData
        // then rejects the whole list. Any other string under this code is rejected.
        if (rb.str() == "}") return depth-- > 0;
        return false;
    case kXDataBinary: return holds<std::vector<std::uint8_t>>(rb);
    // A handle item must be a string that Handle::parse accepts.
    case kXDataHandle: return holds<std::string>(rb) && Handle::parse(rb.str()).has_value();
    case kXDataInt16:
        // The value is stored as a 64-bit integer, so the range is checked here: 40000 fails under
        // this code but passes under the 32-bit one below.
        return holds<std::int64_t>(rb) && rb.integer() >= std::numeric_limits<std::int16_t>::min() &&
               rb.integer() <= std::numeric_limits<std::int16_t>::max();
    case kXDataInt32:
        return holds<std::int64_t>(rb) && rb.integer() >= std::numeric_limits<std::int32_t>::min() &&
               rb.integer() <= std::numeric_limits<std::int32_t>::max();
    default: break;
    }
    // Codes the switch leaves out are checked as ranges; any other code, such as 1020, is
    // rejected.
    if (rb.code >= kXDataPointFirst && rb.code <= kXDataPointLast)
        return holds<ge::Point3d>(rb) && isFinite(rb.point());
    if (rb.code >= kXDataRealFirst && rb.code <= kXDataRealLast)
        return holds<double>(rb) && std::isfinite(rb.real());
    return false;
}

}  // namespace

void DbObject::setExtensionDictionary(ObjectId id) {
    // A null id on an object without Extras would store nothing new, so no Extras is made for it.
    // With Extras present, a null id clears the dictionary.
    if (id.isNull() && !extras_) return;
    extras_.make().extDict = id;
}

const std::vector<ObjectId>& DbObject::reactors() const {
    // A static empty list, so the returned reference stays valid when the object has no Extras.
    static const std::vector<ObjectId> kNone;
    return extras_ ? extras_->reactors : kNone;
}

void DbObject::setOwnerId(ObjectId owner) {
    owner_ = owner;
}

Status DbObject::erase(bool erasing) {
    // Unlike assertWriteEnabled, this answers a status instead of stopping.
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    erased_ = erasing;
    // Only an object in a database reports the erase and marks the drawing modified.
    if (Database* db = database()) {
        db->noteErased(*this);
        db->markModified();
    }
    return Status::Ok;
}

ResBufList DbObject::xData(std::string_view app) const {
    ResBufList out;
    if (!extras_) return out;
    for (const XDataApp& a : extras_->xdata) {
        // An empty name takes every application; names are matched without regard to case.
        if (!app.empty() && !sys::equalsNoCase(a.app, app)) continue;
        out.emplace_back(kXDataApp, a.app);
        out.insert(out.end(), a.items.begin(), a.items.end());
    }
    return out;
}

// Checks the whole list before anything changes, so a bad item leaves the object's data as it was.
Status DbObject::setXData(const ResBufList& list) {
    if (!isWriteEnabled()) return Status::NotOpenForWrite;
    // An empty list changes nothing and does not create Extras.
    if (list.empty()) return Status::Ok;
    if (list.front().code != kXDataApp) return Status::InvalidInput;

    // An object not yet in a database checks names against the working database; with neither,
    // names are taken as given.
    const Database* registry = database() ? database() : workingDatabase();
    std::vector<XDataApp> parsed;
    int depth = 0;
    for (auto at = list.begin(); at != list.end(); ++at) {
        const ResBuf& rb = *at;
        if (rb.code == kXDataApp) {
            if (depth != 0) return Status::InvalidInput;  // an open "{" before the next application
            if (!holds<std::string>(rb) || rb.str().empty()) return Status::InvalidInput;
            std::string name = rb.str();
            if (registry) {
                const ObjectId rec = registry->recordId(TableKind::RegApp, name);
                if (rec.isNull()) return Status::RegAppNotFound;
                // The name is stored with the registered spelling, whatever case the caller used.
                name = registry->recordName(rec);  // as registered
            }
            parsed.push_back({std::move(name), {}});
            // Kept for the object's life: exactly as long as the application's items, not as a growing list
            // leaves it (up to twice that, on every object of a drawing whose parts all carry data).
            const auto next = std::find_if(at + 1, list.end(), [](const ResBuf& r) { return r.code == kXDataApp; });
            parsed.back().items.reserve(std::size_t(next - (at + 1)));
            continue;
        }
        // The front item was checked to be a 1001, so parsed.back() exists here.
        if (!validItem(rb, depth)) return Status::InvalidInput;
        parsed.back().items.push_back(rb);
    }
    // A "{" left open at the end of the list rejects it.
    if (depth != 0) return Status::InvalidInput;

    // Only past this point does the object change; make() creates Extras when there was none.
    std::vector<XDataApp>& xdata = extras_.make().xdata;
    for (XDataApp& p : parsed) {
        auto it = std::find_if(xdata.begin(), xdata.end(),
                               [&](const XDataApp& a) { return sys::equalsNoCase(a.app, p.app); });
        // An application with no items is dropped. An existing one keeps its place with new items,
        // so the order of first setting holds. A name given twice in one list ends with its later
        // items.
        if (p.items.empty()) {
            if (it != xdata.end()) xdata.erase(it);
        } else if (it != xdata.end()) {
            it->items = std::move(p.items);
        } else {
            xdata.push_back(std::move(p));
        }
    }
    if (Database* db = database()) db->markModified();
    return Status::Ok;
}

std::vector<std::string> DbObject::xDataApplications() const {
    std::vector<std::string> out;
    if (!extras_) return out;
    out.reserve(extras_->xdata.size());
    for (const XDataApp& a : extras_->xdata) out.push_back(a.app);
    return out;
}

void DbObject::addReactor(ObjectId id) {
    if (id.isNull()) return;
    std::vector<ObjectId>& reactors = extras_.make().reactors;
    // An id already present is not added again.
    if (std::find(reactors.begin(), reactors.end(), id) != reactors.end()) return;
    reactors.push_back(id);
}

void DbObject::removeReactor(ObjectId id) {
    if (!extras_) return;
    std::vector<ObjectId>& reactors = extras_->reactors;
    // An absent id leaves the list as it is, and no Extras is made for a remove.
    reactors.erase(std::remove(reactors.begin(), reactors.end(), id), reactors.end());
}

bool DbObject::isWriteEnabled() const {
    // An object outside any database (null id) is always writable.
    return id_.isNull() || id_.database()->isOpenForWrite(id_);
}

void DbObject::assertWriteEnabled() const {
    if (isWriteEnabled()) return;
    std::fprintf(stderr,
                 "host::db: %s with handle %s was changed while not open for write. Open it with "
                 "ObjectPtr<...>(id, OpenMode::Write), or call upgradeOpen() on a read-open pointer, before "
                 "changing it.\n",
                 className(), handle().text().c_str());
    std::fflush(stderr);
    // Stops the process instead of answering a status, so a change to a read-open object never
    // goes through.
    std::abort();
}

}  // namespace host::db
