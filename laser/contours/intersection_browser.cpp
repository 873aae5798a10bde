// The intersection browser: the crossing pairs of the last contour creation, one at a time on the command line,
// with zoom, choice of a piece and deletion.
#include "laser/contours/intersection_browser.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "cadlib/messages.h"
#include "host/db/database.h"
#include "host/db/resbuf.h"
#include "host/ed/command.h"
#include "host/ed/display.h"
#include "host/ed/prompts.h"
#include "host/sys/number_text.h"
#include "host/ui/message_box.h"
#include "laser/job/drawing_slot.h"
#include "laser/job/job_life_cycle.h"
#include "laser/settings/laser_settings.h"

using host::db::ObjectPtr;
using host::db::OpenMode;
using host::db::ResBuf;
using host::db::RTSTR;

namespace {

// The position is shown 1-based against the current count, which shrinks as pairs are dropped.
const TwoLanguageText kPairHighlighted = {
    "\n\rThe pair of contours is highlighted [%i/%i] ",
    "\n\rПодсвечена пара контуров [%i/%i] ",
};
// Only the first character of the answer counts, so "Zoom" acts as "Z"; '+' and '-' are accepted
// too, though the menu does not list them.
const TwoLanguageText kPairMenu = {
    "\n\rSelect [Zoom/Next/Previous/contour 1/contour 2/Delete contour/Exit] <Next> ",
    "\n\rВыберите [Zoom-показать/Next-далее/Previous-назад/1-контур 1/2-контур 2/Delete-удалить контур/Exit-выход] "
    "<Next-далее> ",
};
const TwoLanguageText kInvalidSymbol = {
    "Invalid symbol\n\nEnter one of the symbol - Z,N,P,1,2,D,E",
    "Неверный символ\n\nВведите один из символов - Z,N,P,1,2,D,E",
};
const TwoLanguageText kChooseFirst = {
    "Choose a contour 1 or 2 and repeat the command 'Delete'",
    "Выберите контур 1 или 2 и повторите команду 'Delete'",
};
const TwoLanguageText kNoIntersections = {
    "\n\rIntersected contours are not present.\n\r",
    "\n\rПересекающихся контуров нет.\n\r",
};

// Longest answer read at the prompt; only its first character counts.
constexpr std::size_t kAnswerChars = 20;
// One '+' and one '-' cancel each other: a height of 40 becomes 10, then 40 again.
constexpr double kZoomInFactor = 0.25;
constexpr double kZoomOutFactor = 4.0;

// Which piece of the pair the user has chosen.
enum class Chosen { None, First, Second };

// The slot's change counter is raised only when there is a slot; the job data is written either
// way.
void CountChangeAndWriteJob(CLaserSettings& settings) {
    if (DrawingSlot* slot = CurrentSlot(settings)) ++slot->changeCounter;
    WriteJobData(settings);
}

// The browser works on the shared table in place. From OpenPair until CloseBoth it holds both
// pieces of the current pair open for write. Each pass of Run opens one pair and asks until the
// answer moves to another pair, deletes a piece or ends.
class IntersectionBrowser {
public:
    // Without a job, the unit is 0 and the lead-in span comes from the settings; the first zoom
    // height is kZoomStartLeadIns spans.
    IntersectionBrowser(IntersectionPairTable& table, const CuttingJob* job) : table_(table) {
        unit_ = job ? job->unit : 0;
        height_ = kZoomStartLeadIns * (job ? job->leadInSpan : LaserSettings().LeadInSpan);
    }

    // Answers true when a piece was deleted.
    bool Run() {
        while (true) {
            if (!OpenPair()) return deleted_;  // every pair went stale
            // The choice is reset for each pair, so a 1 or 2 never carries over to another pair.
            chosen_ = Chosen::None;
            HighlightBoth();
            // OpenAgain loops back to open the pair at the position, which may have moved.
            const Step step = AskUntilDone();
            if (step == Step::End) return deleted_;
        }
    }

private:
    enum class Step { End, OpenAgain };

    int Count() const { return static_cast<int>(table_.pairs.size()); }
    // Current needs a non-empty table; OpenPair and Delete keep position_ within 0 to Count()-1.
    IntersectionPair& Current() { return table_.pairs[static_cast<std::size_t>(position_)]; }

    // Removes the pair at `at`: the last pair moves into its place.
    void RemoveAt(int at) {
        // Order is not kept: pairs A B C D with RemoveAt(1) become A D C. The last pair assigns
        // itself and is popped.
        table_.pairs[static_cast<std::size_t>(at)] = table_.pairs.back();
        table_.pairs.pop_back();
    }

    // Opens both pieces of the pair at the position; pairs of a piece that cannot be opened are dropped. Answers
    // false when no pair is left.
    bool OpenPair() {
        while (!table_.pairs.empty()) {
            const IntersectionPair& pair = Current();
            first_.open(host::db::nameToId(pair.firstName), OpenMode::Write);
            second_.open(host::db::nameToId(pair.secondName), OpenMode::Write);
            // Both pieces must open for write; otherwise the name that failed is taken as stale.
            if (first_ && second_) return true;
            // When both fail, the first name is taken; if the second still fails, its pairs are
            // dropped on a later pass.
            const host::db::EntityName stale = first_ ? pair.secondName : pair.firstName;
            first_.close();
            second_.close();
            // k is not advanced after a removal, because the pair moved into slot k must be tested
            // as well.
            for (int k = 0; k < Count();) {
                const IntersectionPair& p = table_.pairs[static_cast<std::size_t>(k)];
                if (p.firstName == stale || p.secondName == stale) {
                    RemoveAt(k);
                } else {
                    ++k;
                }
            }
            // The min comes before the max, so an empty table leaves the position at 0, not -1.
            position_ = std::min(position_, Count() - 1);
            position_ = std::max(position_, 0);
        }
        return false;
    }

    void HighlightBoth() {
        host::ed::highlight(first_.id(), true);
        host::ed::highlight(second_.id(), true);
    }
    // With Chosen::None neither piece stays highlighted.
    void HighlightOnly(Chosen which) {
        host::ed::highlight(first_.id(), which == Chosen::First);
        host::ed::highlight(second_.id(), which == Chosen::Second);
    }
    // Only pieces that are open are unhighlighted; closing them releases the write access.
    void CloseBoth() {
        if (first_) host::ed::highlight(first_.id(), false);
        if (second_) host::ed::highlight(second_.id(), false);
        first_.close();
        second_.close();
    }

    // The host's zoom command gets the option "_C", the crossing formatted "%f,%f" and height_
    // formatted "%f".
    void ZoomToCrossing(bool regen) const {
        const IntersectionPair& pair = table_.pairs[static_cast<std::size_t>(position_)];
        host::ed::command({ResBuf(RTSTR, "_.zoom"), ResBuf(RTSTR, "_C"),
                           ResBuf(RTSTR, host::sys::formatC("%f,%f", pair.crossingX, pair.crossingY)),
                           ResBuf(RTSTR, host::sys::formatC("%f", height_))});
        // Only the 'Z' key asks for a regen.
        if (regen) host::ed::command({ResBuf(RTSTR, "_.regen")});
    }

    // One answer: its first character in upper case, '\0' for an empty answer (Enter); nullopt when cancelled.
    static std::optional<char> ReadKey() {
        std::string text;
        // A truncated answer is accepted, since its first character is all that is read.
        const int status = host::ed::getString(true, "", text, kAnswerChars);
        if (status != host::db::RTNORM && status != host::db::RTINPUTTRUNCATED) return std::nullopt;
        if (text.empty()) return '\0';
        return static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    }

    Step AskUntilDone() {
        while (true) {
            PrintLocalized(kPairHighlighted, position_ + 1, Count());
            PrintLocalized(kPairMenu);
            std::optional<char> key = ReadKey();
            if (!key) {
                CloseBoth();
                return Step::End;
            }
            // Enter takes the default, the next pair, as at any prompt of the host; before, it was refused with
            // the box of a wrong key.
            if (*key == '\0') key = 'N';
            // When this is true, a single-piece highlight survives to the end of the loop;
            // otherwise both pieces are highlighted again.
            bool keepSingle = false;
            switch (*key) {
                case 'Z': {
                    const bool inches = unit_ == 1;
                    // unit_ 1 selects the inch limits and any other value the millimetre limits; a
                    // nearest-end distance below the minimum zooms as if it were the minimum.
                    height_ = kZoomEndFactor * std::clamp(Current().nearestEndDistance,
                                                          inches ? kZoomMinInches : kZoomMinMillimetres,
                                                          inches ? kZoomMaxInches : kZoomMaxMillimetres);
                    ZoomToCrossing(true);
                    // After a zoom, a piece already chosen stays the only one highlighted.
                    keepSingle = chosen_ != Chosen::None;
                    break;
                }
                case '+':
                    height_ *= kZoomInFactor;
                    ZoomToCrossing(false);
                    break;
                case '-':
                    height_ *= kZoomOutFactor;
                    ZoomToCrossing(false);
                    break;
                case '1':
                case '2':
                    chosen_ = *key == '1' ? Chosen::First : Chosen::Second;
                    HighlightOnly(chosen_);
                    keepSingle = true;
                    break;
                case 'E':
                    CloseBoth();
                    return Step::End;
                case 'N':
                case 'P':
                    CloseBoth();
                    // The walk wraps around: with 5 pairs, N from position 4 goes to 0, and P from
                    // 0 goes to 4.
                    position_ = *key == 'N' ? (position_ + 1) % Count() : (position_ + Count() - 1) % Count();
                    return Step::OpenAgain;
                case 'D':
                    // Deletion is possible only after 1 or 2 was chosen for this pair; otherwise
                    // both pieces are shown again before the box.
                    if (chosen_ != Chosen::None) return Delete();
                    HighlightBoth();
                    host::ui::messageBox(Localized(kChooseFirst), "", host::ui::MB_OK);
                    break;
                default:
                    host::ui::messageBox(Localized(kInvalidSymbol), "", host::ui::MB_OK);
                    break;
            }
            if (!keepSingle) HighlightBoth();
        }
    }

    Step Delete() {
        deleted_ = true;
        // The index is read while the current pair is still in place, before the erase and the
        // removals.
        const std::uint32_t erasedIndex = chosen_ == Chosen::First ? Current().firstIndex : Current().secondIndex;
        (chosen_ == Chosen::First ? first_ : second_)->erase();
        CloseBoth();

        // The current pair goes first; then every other pair of the erased piece.
        if (position_ == Count() - 1) {
            table_.pairs.pop_back();
            position_ = Count() - 1;
        } else {
            RemoveAt(position_);
        }
        // Other pairs of the erased piece are matched by table index, not by name.
        for (int k = 0; k < Count();) {
            const IntersectionPair& p = table_.pairs[static_cast<std::size_t>(k)];
            if (p.firstIndex != erasedIndex && p.secondIndex != erasedIndex) {
                ++k;
                continue;
            }
            RemoveAt(k);
            // A removal before the position moves the position back to k, the slot that now holds
            // the moved last pair.
            if (k < position_) position_ = k;
        }
        // The clamp leaves 0 for an empty table.
        position_ = std::max(std::min(position_, Count() - 1), 0);
        if (table_.pairs.empty()) {
            PrintLocalized(kNoIntersections);
            return Step::End;
        }
        return Step::OpenAgain;
    }

    // The table is referenced, not owned; what the browser removes stays removed from the shared
    // table.
    IntersectionPairTable& table_;
    int unit_ = 0;
    double height_ = 0.0;
    int position_ = 0;
    bool deleted_ = false;
    Chosen chosen_ = Chosen::None;
    // Both pointers stay open for write across the prompts of AskUntilDone.
    ObjectPtr<host::db::Entity> first_, second_;
};

// The pairs of the table when they belong to the working drawing, else 0.
int PairsOfWorkingDrawing(const IntersectionPairTable& table) {
    const host::db::Database* db = host::db::workingDatabase();
    // The serial ties the table to the drawing it was scanned in; with no working database the
    // answer is 0.
    return db && table.drawingSerial == db->serial() ? static_cast<int>(table.pairs.size()) : 0;
}

}  // namespace

int CheckLineIntersections(int mode, RecreateContours recreate) {
    IntersectionPairTable& table = IntersectionPairs();
    // Any mode other than the command mode runs the creation-time check on the current contour
    // entities and answers its count.
    if (mode != kIntersectionCommandMode) return CheckLineIntersectionsOnCreation(ContourEntities(), table);

    CLaserSettings& settings = LaserSettings();
    // When the job cannot be prepared, the table's size is answered as it stands, with no
    // browsing, recreation or job write; those pairs may belong to another drawing.
    if (PrepareDrawingJob(settings) != 0) return static_cast<int>(table.pairs.size());
    const host::db::Database* db = host::db::workingDatabase();
    const bool ours = db && table.drawingSerial == db->serial();
    if (table.pairs.empty() || !ours) {
        // Pairs found in another drawing are left to that drawing; this one is checked afresh.
        if (recreate) recreate();
    } else {
        IntersectionBrowser browser(table, CurrentJob(settings));
        const bool deleted = browser.Run();
        // Contours are recreated after a deletion, or when every pair went stale; Exit without a
        // deletion leaves them as they are.
        if ((deleted || table.pairs.empty()) && recreate) recreate();
    }
    // The change count and the job write follow both branches.
    CountChangeAndWriteJob(settings);
    // The answer counts what the table holds for the working drawing, after any recreation has
    // refilled it.
    return PairsOfWorkingDrawing(table);
}
