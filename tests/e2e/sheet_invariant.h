// The truths of a nested sheet, checked after any step of a session that nests and edits it: the drawing is what
// gets cut, so everything the module says must agree with it.
//
//   1. NestInfo's counts of the shown sheet are the part references drawn on it, per part and in all.
//   2. The parts over all sheets are the job's quantities, neither more nor fewer, or a message said otherwise
//      (NestInfo's list of parts not nested, or "N more 'PART' than the job holds").
//   3. No two parts overlap and no part leaves its stock, unless a message named them ("Part 'A' at (x, y)
//      overlaps part 'B' at (x, y)", "Part 'A' at (x, y) leaves the stock").
//   4. Every part reference can be moved and erased by the manual commands (EraseAndMoveEveryPart).
//
// A session checks them step by step: after each step its script holds SheetCheckpoint(path), which saves the
// drawing and shows NestInfo; SheetInvariantFaults then reads one checkpoint's drawing and report against the
// transcript told up to it. The overlap test is the independent one of sheet_overlap.h; nothing here shares code
// with the nesting module.
#pragma once

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "host/db/database.h"
#include "host/db/entities.h"
#include "host/dxf/dxf_file.h"
#include "host/sys/number_text.h"
#include "tests/e2e/sheet_overlap.h"

namespace e2e {

// The part types of a job by block name, with their quantities.
using JobQuantities = std::map<std::string, int>;

// Script lines that save the drawing as `saved` and show NestInfo's report.
inline std::string SheetCheckpoint(const std::filesystem::path& saved) {
    return "SAVEAS\n" + saved.string() + "\nNestInfo\ndlg show\ndlg ok\n";
}

// One sheet of NestInfo's report: its stock and its parts by block.
struct ReportedSheet {
    std::string stock;
    int parts = 0;
    std::map<std::string, int> byBlock;
};

// NestInfo's report as the dialog showed it: the head, the sheet in the drawing, and every sheet (the sheet in
// the drawing alone when the job has one sheet); `text` is the whole report.
struct NestReport {
    int placed = -1, total = -1;
    ReportedSheet current;
    std::vector<ReportedSheet> sheets;
    std::string text;
};

namespace invariant_detail {

inline std::string Unescaped(const std::string& shown) {
    std::string text;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] == '\\' && i + 1 < shown.size() && shown[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += shown[i];
        }
    }
    return text;
}

// One sheet's section: "[Current ]Stock k : NAME\nPart = c/t\nMetal recovery=...\n 1) BLOCK n/q\n ...".
inline ReportedSheet ReadSheetSection(const std::string& section) {
    ReportedSheet sheet;
    const std::size_t colon = section.find(" : ");
    if (colon == std::string::npos) return sheet;
    sheet.stock = section.substr(colon + 3, section.find('\n', colon) - colon - 3);
    const std::size_t part = section.find("Part = ");
    if (part != std::string::npos) sheet.parts = std::atoi(section.c_str() + part + 7);
    for (std::size_t at = section.find(") "); at != std::string::npos; at = section.find(") ", at + 1)) {
        const std::size_t end = section.find("  ", at + 2);
        if (end == std::string::npos) break;
        sheet.byBlock[section.substr(at + 2, end - at - 2)] = std::atoi(section.c_str() + end + 2);
    }
    return sheet;
}

struct DrawnInsert {
    std::string block;
    double x = 0.0, y = 0.0;
};

// The block references of the saved drawing in the order ReadSheetShapes gives them.
inline std::vector<DrawnInsert> ReadInserts(const std::filesystem::path& saved) {
    std::vector<DrawnInsert> out;
    host::dxf::ReadResult read = host::dxf::readDxfFile(saved);
    if (!read) return out;
    const host::db::Database& db = *read.database;
    const auto* ms = dynamic_cast<const host::db::BlockTableRecord*>(db.peek(db.modelSpaceId()));
    for (host::db::ObjectId id : ms->entityIds()) {
        const auto* ref = dynamic_cast<const host::db::BlockReference*>(db.peek(id));
        if (ref == nullptr || ref->isErased()) continue;
        if (dynamic_cast<const host::db::BlockTableRecord*>(db.peek(ref->blockTableRecord())) == nullptr) continue;
        out.push_back({ref->blockName(), ref->position().x, ref->position().y});
    }
    return out;
}

inline std::string Place(const DrawnInsert& p) { return host::sys::formatC("(%.2f, %.2f)", p.x, p.y); }

inline double Distance(const SheetSegment& s, double px, double py) {
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double length = dx * dx + dy * dy;
    const double t = length > 0.0 ? std::clamp(((px - s.x1) * dx + (py - s.y1) * dy) / length, 0.0, 1.0) : 0.0;
    return std::hypot(s.x1 + t * dx - px, s.y1 + t * dy - py);
}

}  // namespace invariant_detail

// The last NestInfo report in `transcript`; nullopt when it holds none.
inline std::optional<NestReport> LastNestReport(const std::string& transcript) {
    const std::string head = "#201: \"Stock        = ";
    const std::size_t at = transcript.rfind(head);
    if (at == std::string::npos) return std::nullopt;
    const std::size_t start = at + 7;
    const std::size_t end = transcript.find("\" (read-only)", start);
    NestReport report;
    report.text = invariant_detail::Unescaped(transcript.substr(start, end - start));
    const std::size_t parts = report.text.find("Nesting Parts = ");
    if (parts != std::string::npos) {
        std::sscanf(report.text.c_str() + parts, "Nesting Parts = %d/%d", &report.placed, &report.total);
    }
    const std::string separator = "\n===============================\n";
    std::vector<std::string> sections;
    for (std::size_t from = 0;;) {
        const std::size_t next = report.text.find(separator, from);
        sections.push_back(report.text.substr(from, next == std::string::npos ? std::string::npos : next - from));
        if (next == std::string::npos) break;
        from = next + separator.size();
    }
    const std::size_t current = sections[0].find("Current Stock ");
    if (current != std::string::npos) report.current = invariant_detail::ReadSheetSection(sections[0].substr(current));
    for (std::size_t s = 1; s < sections.size(); ++s) report.sheets.push_back(invariant_detail::ReadSheetSection(sections[s]));
    if (report.sheets.empty() && current != std::string::npos) report.sheets.push_back(report.current);
    return report;
}

// What is wrong at one checkpoint: `saved` is the drawing it saved, `transcript` the session's transcript up to
// and with the checkpoint's report; `job` the job's parts, `stock` the shown sheet's stock block. Empty when all of
// truths 1 to 3 hold.
inline std::vector<std::string> SheetInvariantFaults(const std::filesystem::path& saved, const std::string& transcript,
                                                     const JobQuantities& job, const std::string& stock) {
    using namespace invariant_detail;
    std::vector<std::string> faults;
    const std::optional<NestReport> report = LastNestReport(transcript);
    if (!report) return {"no NestInfo report"};

    // 1. the report's sheet is the drawn sheet
    const std::vector<DrawnInsert> inserts = ReadInserts(saved);
    std::map<std::string, int> drawn;
    int drawnParts = 0;
    for (const DrawnInsert& p : inserts) {
        if (job.count(p.block) == 0) continue;
        ++drawn[p.block];
        ++drawnParts;
    }
    if (report->current.parts != drawnParts) {
        faults.push_back("NestInfo says " + std::to_string(report->current.parts) + " parts on the sheet, " +
                         std::to_string(drawnParts) + " are drawn");
    }
    for (const auto& [block, quantity] : job) {
        const auto said = report->current.byBlock.find(block);
        const int reported = said == report->current.byBlock.end() ? 0 : said->second;
        const auto there = drawn.find(block);
        const int count = there == drawn.end() ? 0 : there->second;
        if (reported != count) {
            faults.push_back("NestInfo says " + std::to_string(reported) + " " + block + " on the sheet, " +
                             std::to_string(count) + " are drawn");
        }
    }

    // 2. the job's quantities over all sheets, or a message
    for (const auto& [block, quantity] : job) {
        int placed = 0;
        for (const ReportedSheet& sheet : report->sheets) {
            const auto n = sheet.byBlock.find(block);
            placed += n == sheet.byBlock.end() ? 0 : n->second;
        }
        if (placed > quantity &&
            transcript.find(std::to_string(placed - quantity) + " more '" + block + "' than the job holds") ==
                std::string::npos) {
            faults.push_back(std::to_string(placed) + " " + block + " on the sheets for " + std::to_string(quantity) +
                             " ordered, and nothing said so");
        }
        if (placed < quantity && report->text.find(block + "   \t" + std::to_string(placed) + "/" +
                                                   std::to_string(quantity)) == std::string::npos) {
            faults.push_back(std::to_string(placed) + " " + block + " on the sheets for " + std::to_string(quantity) +
                             " ordered, and the report does not list it as not nested");
        }
    }

    // 3. overlaps and parts off the stock, each told
    const std::vector<SheetShape> shapes = ReadSheetShapes(saved);
    if (shapes.size() != inserts.size()) return faults;
    const SheetShape* stockShape = nullptr;
    for (const SheetShape& s : shapes)
        if (s.block == stock) stockShape = &s;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const SheetShape& a = shapes[i];
        if (job.count(a.block) == 0) continue;
        const std::string name = "Part '" + a.block + "' at " + Place(inserts[i]);
        if (stockShape != nullptr &&
            (overlap_detail::EdgesMeet(a, *stockShape) || !overlap_detail::AllPointsInside(a, *stockShape) ||
             overlap_detail::AnyPointInside(*stockShape, a)) &&
            transcript.find(name + " leaves the stock") == std::string::npos) {
            faults.push_back(name + " leaves the stock, and nothing said so");
        }
        for (std::size_t j = i + 1; j < shapes.size(); ++j) {
            const SheetShape& b = shapes[j];
            if (job.count(b.block) == 0 && b.block != "Clamp") continue;
            if (!overlap_detail::EdgesMeet(a, b) && !overlap_detail::AnyPointInside(a, b) &&
                !overlap_detail::AnyPointInside(b, a)) {
                continue;
            }
            const std::string other = "part '" + b.block + "' at " + Place(inserts[j]);
            const std::string otherName = "Part '" + b.block + "' at " + Place(inserts[j]);
            if (transcript.find(name + " overlaps " + other) == std::string::npos &&
                transcript.find(otherName + " overlaps part '" + a.block + "' at " + Place(inserts[i])) ==
                    std::string::npos) {
                faults.push_back(name + " overlaps " + other + ", and nothing said so");
            }
        }
    }
    return faults;
}

// Script lines that move every part reference of the saved sheet by (dx, dy) with MovePart and then erase it with
// ErasePart, each picked on a point of its own outline that no other reference draws near; `unpicked` counts the
// references that had no such point. After them the sheet holds no part reference (truth 4).
inline std::string EraseAndMoveEveryPart(const std::filesystem::path& saved, const JobQuantities& job, double dx,
                                         double dy, int& unpicked) {
    const std::vector<SheetShape> shapes = ReadSheetShapes(saved);
    const std::vector<invariant_detail::DrawnInsert> inserts = invariant_detail::ReadInserts(saved);
    std::string script;
    unpicked = 0;
    for (std::size_t i = 0; i < shapes.size() && i < inserts.size(); ++i) {
        if (job.count(shapes[i].block) == 0) continue;
        bool found = false;
        for (const SheetSegment& s : shapes[i].segments) {
            const double px = (s.x1 + s.x2) / 2.0, py = (s.y1 + s.y2) / 2.0;
            bool alone = true;
            for (std::size_t j = 0; j < shapes.size() && alone; ++j) {
                if (j == i) continue;
                for (const SheetSegment& t : shapes[j].segments) {
                    if (invariant_detail::Distance(t, px, py) < 1.0) {
                        alone = false;
                        break;
                    }
                }
            }
            if (!alone) continue;
            const auto point = [](double x, double y) { return host::sys::formatC("%.9f,%.9f", x, y); };
            script += "MovePart\n" + point(px, py) + "\n" + point(inserts[i].x + dx, inserts[i].y + dy) + "\n\n";
            script += "ErasePart\n" + point(px + dx, py + dy) + "\n\n";
            found = true;
            break;
        }
        if (!found) ++unpicked;
    }
    return script;
}

}  // namespace e2e
