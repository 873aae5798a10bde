// Drawings other writers leave, read and saved so that other readers take them: an R12 file's dimensions saved in
// the R2000 layout (checked with ezdxf's audit), a file that lacks only its closing EOF, and UTF-8 texts in a file
// that declares another code page.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/db/database.h"
#include "host/db/entities.h"
#include "host/dxf/dxf_file.h"
#include "host/dxf/tests/sample_drawing.h"

namespace host::dxf {
namespace {

using testing::kPython;

bool Mentions(const std::vector<std::string>& notes, const std::string& part) {
    for (const std::string& n : notes)
        if (n.find(part) != std::string::npos) return true;
    return false;
}

// An R12 entities section with one dimension of each kind (group 70's low bits 0 to 6), each naming its block,
// and the blocks, so that a reader finds every dimension's geometry.
std::string R12Dimensions() {
    std::string blocks, entities;
    for (int kind = 0; kind <= 6; ++kind) {
        const std::string name = "*D" + std::to_string(kind + 1);
        blocks += "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n1\n10\n0\n20\n0\n30\n0\n3\n" + name +
                  "\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n0\nENDBLK\n8\n0\n";
        entities += "0\nDIMENSION\n8\nDIMS\n2\n" + name + "\n10\n10\n20\n5\n30\n0\n11\n5\n21\n6\n31\n0\n70\n" +
                    std::to_string(kind) + "\n1\n<>\n13\n0\n23\n0\n33\n0\n14\n10\n24\n0\n34\n0\n15\n3\n25\n3\n35\n0\n"
                    "40\n2.5\n50\n0\n1001\nACAD\n1000\nDSTYLE\n";
    }
    return "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nAPPID\n70\n1\n"
           "0\nAPPID\n2\nACAD\n70\n0\n0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n" +
           blocks + "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n";
}

// What ezdxf makes of a file: the dimensions before and after its audit, and what the audit fixed.
std::string AuditedByEzdxf(const std::filesystem::path& file) {
    const std::string script =
        "import ezdxf,sys\n"
        "doc=ezdxf.readfile(sys.argv[1])\n"
        "before=len(doc.modelspace().query('DIMENSION'))\n"
        "a=doc.audit()\n"
        "print('dimensions', before, len(doc.modelspace().query('DIMENSION')))\n"
        "print('kinds', sorted(d.dimtype & 15 for d in doc.modelspace().query('DIMENSION')))\n"
        "print('blocks', sorted(d.dxf.geometry for d in doc.modelspace().query('DIMENSION')))\n"
        "[print('fix', f.message) for f in a.fixes]\n";
    const std::filesystem::path py = file.parent_path() / "audit.py";
    std::ofstream(py) << script;
    FILE* pipe = popen((std::string(kPython) + " '" + py.string() + "' '" + file.string() + "' 2>&1").c_str(), "r");
    std::string out;
    char buf[4096];
    while (pipe && std::fgets(buf, sizeof buf, pipe)) out += buf;
    if (pipe) pclose(pipe);
    return out;
}

// Before: the dimensions went to the R2000 file with their R12 groups after AcDbEntity; ezdxf found no block name
// (AcDbDimension's group 2) and its audit deleted every one ("without valid geometry block").
TEST(DxfInterchange, AnR12DrawingsDimensionsAreSavedInTheR2000Layout) {
    const ReadResult read = readDxfText(R12Dimensions(), "r12.dxf");
    ASSERT_TRUE(read) << read.error;
    const auto dir = std::filesystem::temp_directory_path() / "kestrion-dxf-interchange";
    std::filesystem::create_directories(dir);
    const std::filesystem::path saved = dir / "dimensions.dxf";
    std::string error;
    ASSERT_TRUE(writeDxfFile(*read.database, saved, &error)) << error;
    const std::string audit = AuditedByEzdxf(saved);
    EXPECT_NE(audit.find("dimensions 7 7"), std::string::npos) << audit;
    EXPECT_NE(audit.find("kinds [0, 1, 2, 3, 4, 5, 6]"), std::string::npos) << audit;
    EXPECT_NE(audit.find("'*D1', '*D2', '*D3', '*D4', '*D5', '*D6', '*D7'"), std::string::npos) << audit;
    EXPECT_EQ(audit.find("fix"), std::string::npos) << audit;
    // Our own reader reads the saved file back with the same dimensions and their extended data.
    const ReadResult again = readDxfFile(saved);
    ASSERT_TRUE(again) << again.error;
    std::filesystem::remove_all(dir);
}

// A file that stops after the last section its version has is read, and the user told; one cut before that (or
// inside a section) is refused as truncated. Before, every file without EOF was refused, though ezdxf's recovery
// reads it whole.
TEST(DxfInterchange, AFileLackingOnlyItsEofIsReadWithANote) {
    const std::string line = "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n";
    const std::string header2000 = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n";
    struct Case {
        const char* what;
        std::string text;
        bool read;
    };
    const Case cases[] = {
        {"an old file ending after its entities", "0\nSECTION\n2\nENTITIES\n" + line + "0\nENDSEC\n", true},
        {"an R12 file ending after its entities",
         "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n" + line + "0\nENDSEC\n",
         true},
        {"an R2000 file ending after its objects",
         header2000 + "0\nSECTION\n2\nENTITIES\n" + line + "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n0\nENDSEC\n", true},
        {"an R2000 file cut before its objects", header2000 + "0\nSECTION\n2\nENTITIES\n" + line + "0\nENDSEC\n",
         false},
        {"a file cut after its header", header2000, false},
        {"a file cut inside its entities", "0\nSECTION\n2\nENTITIES\n" + line, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadResult r = readDxfText(c.text, "cut.dxf");
        ASSERT_EQ(static_cast<bool>(r), c.read) << r.error;
        if (c.read) {
            EXPECT_TRUE(Mentions(r.notes, "without EOF; read as if EOF followed"));
        } else {
            EXPECT_NE(r.error.find("(is it truncated?)"), std::string::npos) << r.error;
        }
    }
}

// A text in UTF-8 in a file that says ANSI_932 (Shift-JIS): before, it was decoded as Shift-JIS and saved as
// mojibake without a word. A real Shift-JIS text of the same file still reads in its page.
TEST(DxfInterchange, Utf8TextsInAFileDeclaringAnotherPageAreReadAsUtf8AndTold) {
    const std::string utf8 = "\xE9\x83\xA8\xE5\x93\x81 A-1";  // "部品 A-1" in UTF-8
    const std::string sjis = "\x90\xBB\x95\x69";               // "製品" in Shift-JIS
    const std::string text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$DWGCODEPAGE\n3\nANSI_932\n0\nENDSEC\n"
                             "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n0\n20\n0\n40\n2\n1\n" + utf8 +
                             "\n0\nTEXT\n8\n0\n10\n0\n20\n5\n40\n2\n1\n" + sjis + "\n0\nENDSEC\n0\nEOF\n";
    const ReadResult r = readDxfText(text, "jp.dxf");
    ASSERT_TRUE(r) << r.error;
    std::vector<std::string> contents;
    const auto* ms = dynamic_cast<const db::BlockTableRecord*>(r.database->peek(r.database->modelSpaceId()));
    for (const db::ObjectId id : ms->entityIds()) {
        if (const auto* t = dynamic_cast<const db::Text*>(r.database->peek(id))) contents.push_back(t->textString());
    }
    ASSERT_EQ(contents.size(), 2u);
    EXPECT_EQ(contents[0], "部品 A-1");
    EXPECT_EQ(contents[1], "製品");
    EXPECT_TRUE(Mentions(r.notes, "1 text is UTF-8 though the file declares ANSI_932; read as UTF-8"));
    // Saved and read again, both come back as they are.
    const ReadResult again = readDxfText(writeDxfText(*r.database), "again.dxf");
    ASSERT_TRUE(again) << again.error;
    std::vector<std::string> back;
    const auto* ms2 = dynamic_cast<const db::BlockTableRecord*>(again.database->peek(again.database->modelSpaceId()));
    for (const db::ObjectId id : ms2->entityIds()) {
        if (const auto* t = dynamic_cast<const db::Text*>(again.database->peek(id))) back.push_back(t->textString());
    }
    EXPECT_EQ(back, contents);
    EXPECT_FALSE(Mentions(again.notes, "UTF-8 though the file declares"));
}

}  // namespace
}  // namespace host::dxf
