// The user's selection at the host's "Select objects: " prompt: picks, windows, crossing windows, fences, last,
// previous, all, groups, removing and adding, undoing the last step; entity names and sets from a module's
// arguments. What is chosen is highlighted while the selection lasts.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <unordered_set>

#include "host/ed/answers.h"
#include "host/ed/command.h"
#include "host/ed/display.h"
#include "host/ed/host_text.h"
#include "host/ed/prompt_parse.h"
#include "host/ed/prompts.h"
#include "host/ed/selection.h"
#include "host/ed/selection_modes.h"
#include "host/ed/sysvars.h"
#include "host/ed/transcript.h"
#include "host/sys/number_text.h"
#include "host/sys/text_case.h"

namespace host::ed::detail {

namespace {

// The ERRNO value set by pickAt when a pick finds no entity. The selection still goes on after it.
constexpr int kErrnoPickMissed = 7;
// The ERRNO value set when the user ends the selection with nothing chosen. run then returns
// RTERROR.
constexpr int kErrnoNullInput = 52;
// PICKSTYLE bit: picking a member of a selectable group selects the group.
constexpr int kGroupSelection = 1;

// The outcome of one sub-question (a corner, a fence point, a group name).
enum class Step { Answered, Ended, Cancelled, Failed };

// Holds one selection in progress: the members in the order chosen, a hash set of the same ids for
// membership tests, one history entry per applied step for Undo, and the ids this selection
// highlighted. One instance serves one call of selectByUser. Its destructor clears the highlight
// on every way out of run, including cancel and error.
class UserSelection {
public:
    // A null filter lets every entity pass. The filter is not owned, and it is read on every step.
    explicit UserSelection(const SelectionFilter* filter) : filter_(filter) {}
    ~UserSelection() {
        // Whatever ends the selection, the highlight it put on goes.
        for (db::ObjectId id : highlighted_)
            if (!id.isNull() && !id.isErased()) highlight(id, false);
    }
    // Not copyable, so exactly one destructor clears the highlighted ids.
    UserSelection(const UserSelection&) = delete;
    UserSelection& operator=(const UserSelection&) = delete;

    // Reads one answer at a time until the selection ends. Cancel and end of input return RTCAN.
    // Enter and end of a module's arguments return RTNORM, with the members copied to out, or
    // RTERROR when nothing was chosen. A failed step from a module's arguments stops with RTERROR.
    // A failed step typed by the user prints the message and asks again. out is written only on
    // RTNORM.
    int run(std::vector<db::ObjectId>& out) {
        // The prompts in the user's language, looked up once: a module's arguments may name a hundred thousand
        // objects, one answer each, and the language is read from the registry.
        const std::string_view selectPrompt = localized(kSelectObjectsText);
        const std::string_view removePrompt = localized(kRemoveObjectsText);
        while (true) {
            // The prompt follows the mode that Remove and Add set. Here, running out of a module's
            // arguments ends the selection instead of cancelling it.
            const Answer answer = nextAnswer(removing_ ? removePrompt : selectPrompt, WhenArgumentsEnd::EndSelection);
            switch (answer.kind) {
            case Answer::Kind::Cancel:
            case Answer::Kind::EndOfInput: setErrno(0); return db::RTCAN;
            case Answer::Kind::Enter:
            case Answer::Kind::EndOfArguments:
                if (members_.empty()) {
                    setErrno(kErrnoNullInput);
                    return db::RTERROR;
                }
                out = members_;
                setErrno(0);
                return db::RTNORM;
            case Answer::Kind::Value: break;
            }
            // A Cancelled step from a sub-question (a corner, a fence point, a group name) ends
            // the whole selection, not just that sub-question.
            const Step step = take(answer.value);
            if (step == Step::Cancelled) {
                setErrno(0);
                return db::RTCAN;
            }
            if (step == Step::Failed) {
                print(localized(kInvalidSelectionText));
                if (answer.fromArguments) {
                    setCommandResult(db::RTERROR);
                    return db::RTERROR;
                }
                retryFromInput(localized(kInvalidSelectionText));
            }
        }
    }

private:
    // Read again at each use, not held. It is null when no drawing is open.
    const db::Database* drawing() const { return db::workingDatabase(); }

    bool passes(db::ObjectId id) const { return !filter_ || filter_->matches(id); }

    // Dispatches on the answer's result type: entity name, selection set, point to pick at, or
    // text. An entity name that is null, erased or not an entity fails. One the filter refuses
    // still answers the step: apply gets an empty list and reports 0 found.
    Step take(const db::ResBuf& v) {
        switch (v.code) {
        case db::RTENAME: {
            const db::ObjectId id = db::nameToId(v.name());
            if (id.isNull() || id.isErased() || !db::objectCast<const db::Entity*>(id.database()->peek(id)))
                return Step::Failed;
            apply(passes(id) ? std::vector<db::ObjectId>{id} : std::vector<db::ObjectId>{});
            return Step::Answered;
        }
        case db::RTPICKS: {
            std::vector<db::ObjectId> ids;
            // Each passing id goes through apply, which counts any already chosen as duplicates.
            for (db::ObjectId id : selectionIds(v.name()))
                if (passes(id)) ids.push_back(id);
            apply(ids);
            return Step::Answered;
        }
        case db::RTPOINT:
        case db::RT3DPOINT: return pickAt(v.point());
        case db::RTSTR: return takeText(v.str());
        default: return Step::Failed;
        }
    }

    // Text is first tried as a point relative to the last point, and only then as a keyword.
    // Leading underscores go and case is ignored, so "_w", "w" and "Window" all start a window.
    // Keywords match whole; ALL has no short form, and an unknown word fails.
    Step takeText(std::string_view text) {
        if (const auto point = parsePoint(text, lastPoint())) return pickAt(*point);
        std::string word(trimSpaces(text));
        while (!word.empty() && word.front() == '_') word.erase(0, 1);
        word = sys::upperCase(word);
        const db::Database* db = drawing();
        // Without a working drawing every keyword fails, even Remove, Add and Undo, which do not
        // read it.
        if (!db) return Step::Failed;
        // Window and Crossing share box; the first letter picks the crossing flag.
        if (word == "W" || word == "WINDOW" || word == "C" || word == "CROSSING") return box(word[0] == 'C');
        if (word == "F" || word == "FENCE") return fence();
        if (word == "G" || word == "GROUP") return group();
        if (word == "L" || word == "LAST") {
            const auto last = selectLast(*db, filter_);
            apply(last ? std::vector<db::ObjectId>{*last} : std::vector<db::ObjectId>{});
            return Step::Answered;
        }
        if (word == "P" || word == "PREVIOUS") {
            std::vector<db::ObjectId> ids;
            for (db::ObjectId id : previousSelection())
                if (passes(id)) ids.push_back(id);
            apply(ids);
            return Step::Answered;
        }
        if (word == "ALL") {
            apply(selectAllUnfrozen(*db, filter_));
            return Step::Answered;
        }
        // Remove and Add only switch the mode for later steps and add no history entry, so Undo
        // never reverses them.
        if (word == "R" || word == "REMOVE") {
            removing_ = true;
            return Step::Answered;
        }
        if (word == "A" || word == "ADD") {
            removing_ = false;
            return Step::Answered;
        }
        if (word == "U" || word == "UNDO") {
            undo();
            return Step::Answered;
        }
        return Step::Failed;
    }

    // Picks the entity nearest p, taken in 2D, within the drawing's pick aperture. A miss sets
    // ERRNO, prints the found message with zero and still answers the step, so the user can pick
    // again.
    Step pickAt(const ge::Point3d& p) {
        const db::Database* db = drawing();
        if (!db) return Step::Failed;
        const auto hit = pickNearest(*db, p.to2d(), pickAperture(*db), filter_);
        if (!hit) {
            setErrno(kErrnoPickMissed);
            print("\n" + sys::formatC(std::string(localized(kFoundText)).c_str(), std::size_t{0}));
            return Step::Answered;
        }
        apply({hit->entity});
        return Step::Answered;
    }

    // One point of a window or fence: RTNORM with the point, Enter, Esc, or a refused answer of a module.
    Step askPoint(std::string_view prompt, const ge::Point3d& relativeTo, ge::Point3d& out) {
        while (true) {
            const Answer a = nextAnswer(prompt);
            switch (a.kind) {
            case Answer::Kind::Cancel:
            case Answer::Kind::EndOfInput:
            // At a point prompt, end of arguments cancels the whole selection, unlike at the main
            // prompt.
            case Answer::Kind::EndOfArguments: return Step::Cancelled;
            case Answer::Kind::Enter: return Step::Ended;
            case Answer::Kind::Value: break;
            }
            std::optional<ge::Point3d> p;
            if (a.value.code == db::RTPOINT || a.value.code == db::RT3DPOINT) p = a.value.point();
            else if (a.value.code == db::RTSTR) p = parsePoint(a.value.str(), relativeTo);
            // A point whose x or y is not finite is refused like unparsable text; z is not
            // checked.
            if (p && std::isfinite(p->x) && std::isfinite(p->y)) {
                out = *p;
                // Each accepted point becomes LASTPOINT, so the next relative entry starts from
                // it.
                setVar("LASTPOINT", db::ResBuf(db::RT3DPOINT, out));
                return Step::Answered;
            }
            print("\nInvalid point.");
            if (a.fromArguments) {
                setCommandResult(db::RTERROR);
                return Step::Cancelled;
            }
            retryFromInput("\nInvalid point.");
        }
    }

    // Asks two corners, the second relative to the first. Enter at either corner drops the window
    // without selecting but still answers the step. A cancel travels up and ends the selection.
    Step box(bool crossing) {
        ge::Point3d a, b;
        Step s = askPoint(localized(kFirstCornerText), lastPoint(), a);
        if (s == Step::Ended) return Step::Answered;
        if (s != Step::Answered) return s;
        s = askPoint(localized(kOtherCornerText), a, b);
        if (s == Step::Ended) return Step::Answered;
        if (s != Step::Answered) return s;
        // drawing() was checked non-null in takeText before this step began.
        apply(selectInBox(*drawing(), Box::of(a.to2d(), b.to2d()), crossing, filter_));
        return Step::Answered;
    }

    // Collects fence points until Enter. "U" drops the latest point but never the first, and a
    // text point is relative to the latest point with z 0. A fence of fewer than two points
    // selects nothing and adds no history entry.
    Step fence() {
        std::vector<ge::Point2d> points;
        ge::Point3d p;
        Step s = askPoint(localized(kFirstFenceText), lastPoint(), p);
        if (s == Step::Ended) return Step::Answered;
        if (s != Step::Answered) return s;
        points.push_back(p.to2d());
        // A fence has at most as many points as the input gives; each answer is one of them or ends it.
        while (true) {
            const Answer a = nextAnswer(localized(kNextFenceText));
            if (a.kind == Answer::Kind::Cancel || a.kind == Answer::Kind::EndOfInput ||
                a.kind == Answer::Kind::EndOfArguments)
                return Step::Cancelled;
            if (a.kind == Answer::Kind::Enter) break;
            if (a.value.code == db::RTSTR && sys::equalsNoCase(trimSpaces(a.value.str()), "U")) {
                if (points.size() > 1) points.pop_back();
                continue;
            }
            std::optional<ge::Point3d> q;
            if (a.value.code == db::RTPOINT || a.value.code == db::RT3DPOINT) q = a.value.point();
            else if (a.value.code == db::RTSTR) q = parsePoint(a.value.str(), ge::Point3d(points.back(), 0));
            if (!q) {
                print("\nInvalid point.");
                if (a.fromArguments) {
                    setCommandResult(db::RTERROR);
                    return Step::Cancelled;
                }
                retryFromInput("\nInvalid point.");
                continue;
            }
            points.push_back(q->to2d());
        }
        if (points.size() >= 2) apply(selectByFence(*drawing(), points, filter_));
        return Step::Answered;
    }

    // Asks for a group name until a defined group or Enter is given. Any answer that is not a
    // value, end of arguments included, cancels the selection. The group's members pass the filter
    // before apply.
    Step group() {
        while (true) {
            const Answer a = nextAnswer(localized(kGroupNameText));
            if (a.kind == Answer::Kind::Enter) return Step::Answered;
            if (a.kind != Answer::Kind::Value) return Step::Cancelled;
            const auto ids = selectGroup(*drawing(), trimSpaces(a.value.str()));
            if (ids) {
                std::vector<db::ObjectId> passing;
                for (db::ObjectId id : *ids)
                    if (passes(id)) passing.push_back(id);
                apply(passing);
                return Step::Answered;
            }
            const std::string complaint =
                "Group \"" + std::string(trimSpaces(a.value.str())) + "\" has not been defined.";
            print("\n" + complaint);
            if (a.fromArguments) {
                setCommandResult(db::RTERROR);
                return Step::Cancelled;
            }
            retryFromInput(complaint);
        }
    }

    // Adds (or, while removing, takes out) what a step found, and says how many. Under PICKSTYLE 1 (and 3) an
    // entity of a selectable group brings the whole group.
    void apply(std::vector<db::ObjectId> found) {
        // Groups are expanded before counting, so "found" counts the expanded list.
        if ((getShort("PICKSTYLE", 1) & kGroupSelection) && drawing()) found = withGroupMembers(*drawing(), found);
        std::vector<db::ObjectId> changed;
        std::size_t duplicates = 0;
        for (db::ObjectId id : found) {
            // chosen_ always holds exactly the ids in members_, so the find below always locates a
            // member.
            const bool member = chosen_.count(id) != 0;
            if (removing_) {
                if (!member) continue;
                members_.erase(std::find(members_.begin(), members_.end(), id));
                chosen_.erase(id);
                changed.push_back(id);
                showSelected(id, false);
            } else if (member) {
                ++duplicates;
            } else {
                members_.push_back(id);
                chosen_.insert(id);
                changed.push_back(id);
                showSelected(id, true);
            }
        }
        // Each call records one entry, even when nothing changed, so an Undo may reverse an empty
        // step.
        history_.push_back({removing_, changed});
        const std::string total = ", " + std::to_string(members_.size()) + " total";
        if (removing_) {
            // The removal count prints even under a quiet command.
            print("\n" + std::to_string(changed.size()) + " removed" + total);
            return;
        }
        if (isQuietCommand()) return;
        std::string message = "\n" + sys::formatC(std::string(localized(kFoundText)).c_str(), found.size());
        if (duplicates) message += " (" + std::to_string(duplicates) + " duplicate)";
        // The total is added only when earlier steps left members. Example: step one adds 3,
        // giving "3 found". Step two finds 2, one of them already chosen, giving "2 found (1
        // duplicate), 4 total".
        if (members_.size() != changed.size()) message += total;
        print(message);
    }

    // Reverses the latest applied step. It puts back what it removed, at the end of members_
    // rather than their old places, or takes out what it added.
    void undo() {
        if (history_.empty()) {
            print("\nAll selection steps have been undone.");
            return;
        }
        const auto [wasRemoving, changed] = history_.back();
        history_.pop_back();
        for (db::ObjectId id : changed) {
            if (wasRemoving) {
                members_.push_back(id);
                chosen_.insert(id);
                showSelected(id, true);
            } else {
                members_.erase(std::remove(members_.begin(), members_.end(), id), members_.end());
                chosen_.erase(id);
                showSelected(id, false);
            }
        }
    }

    // Chosen entities show highlighted (HIGHLIGHT 1) until the selection ends.
    void showSelected(db::ObjectId id, bool on) {
        // With HIGHLIGHT 0, showSelected neither highlights nor unhighlights anything.
        if (getShort("HIGHLIGHT", 1) == 0) return;
        const auto* e = db::objectCast<const db::Entity*>(id.database()->peek(id));
        // An entity already highlighted beforehand is not recorded, so ending the selection leaves
        // its highlight as it was.
        if (on && e && !e->isHighlighted()) {
            if (highlight(id, true)) highlighted_.insert(id);
        } else if (!on && highlighted_.erase(id)) {
            highlight(id, false);
        }
    }

    const SelectionFilter* filter_;
    // The members in the order chosen; run hands these out.
    std::vector<db::ObjectId> members_;
    std::unordered_set<db::ObjectId> chosen_;   // the members, so that a large selection grows in linear time
    // One entry per apply: whether it removed, and the ids it actually changed.
    std::vector<std::pair<bool, std::vector<db::ObjectId>>> history_;
    // The ids this selection highlighted; the destructor clears each one still live.
    std::set<db::ObjectId> highlighted_;
    bool removing_ = false;
};

}  // namespace

// The UserSelection is destroyed on return, so its highlight is gone before the caller uses the
// result.
int selectByUser(const SelectionFilter* filter, std::vector<db::ObjectId>& members) {
    UserSelection selection(filter);
    return selection.run(members);
}

}  // namespace host::ed::detail
