// File dialogs: filters, folder listings, the checks of OK, and the folder chooser.
//
// Index: [SECTION] Filters, [SECTION] Names and folders, [SECTION] Open and save, [SECTION] Folders.
#include "host/ui/file_dialog.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <utility>

#include "host/sys/paths.h"
#include "host/ui/message_box.h"

namespace host::ui {

namespace fs = std::filesystem;

namespace {

// The filter used when the filter text gives none, and the list entry that stands for the parent
// folder. Subfolders are listed in brackets.
constexpr std::string_view kAllFilesDescription = "All Files (*.*)";
constexpr std::string_view kAllFilesPattern = "*.*";
constexpr std::string_view kParentEntry = "[..]";

// Only spaces and tabs are trimmed. A text of nothing else becomes empty.
std::string_view trimSpaces(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const std::size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// '*' and '?' over bytes, ASCII letters of either case alike; iterative, with one back-tracking point, so a
// pattern of many stars costs no more than length x length.
bool globMatch(std::string_view pattern, std::string_view name) {
    // starP and starN remember the last '*' and where in the name it began to match. On a mismatch
    // the star takes one more byte. Matching "*.dxf" against "a.dxf": '.' fails on 'a', so the
    // star takes 'a' and ".dxf" then matches. '?' takes any one byte.
    std::size_t p = 0, n = 0, starP = std::string_view::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || lower(pattern[p]) == lower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// An unreadable working folder gives "/".
fs::path workingFolder() {
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    return ec ? fs::path("/") : here;
}

bool isFolder(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

bool pathExists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(p, ec);
}

// Resolves the name against the folder, and lexical normalising folds "." and ".." without
// touching the disk.
fs::path absoluteIn(const fs::path& folder, const fs::path& name) {
    return (name.is_absolute() ? name : folder / name).lexically_normal();
}

// A folder path without a trailing separator (but "/" stays "/").
fs::path withoutTrailingSeparator(fs::path p) {
    // Only '/' is stripped.
    std::string s = p.string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return fs::path(s);
}

// The folders and the files (those `keep` accepts) of a folder, each sorted by name, bounded.
struct Listing {
    std::vector<std::string> folders;
    std::vector<std::string> files;
};

// The listing ends quietly on an iteration error. Entries denied by permission are skipped.
// Entries are capped at kMaxListedEntries, counting folders and files together before sorting. The
// sort is by bytes, so upper case comes before lower case.
template <class Keep>
Listing listFolder(const fs::path& folder, Keep keep) {
    Listing out;
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    std::size_t seen = 0;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (++seen > kMaxListedEntries) break;
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        if (it->is_directory(typeError))
            out.folders.push_back(name);
        else if (keep(name))
            out.files.push_back(name);
    }
    std::sort(out.folders.begin(), out.folders.end());
    std::sort(out.files.begin(), out.files.end());
    return out;
}

// The names typed in a name box: several in double quotes when allowed, else the whole text as one name (quotes
// around it removed).
std::vector<std::string> typedNames(std::string_view text, bool several) {
    // With several allowed, each quoted run is one name and text between the quotes is ignored.
    // `"a.dxf" "b.dxf"` gives two names, `""` gives none, and an unclosed `"b` gives "b".
    // Otherwise a whole `"my file.dxf"` becomes my file.dxf.
    std::vector<std::string> names;
    text = trimSpaces(text);
    if (text.empty()) return names;
    if (several && text.front() == '"') {
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t open = text.find('"', at);
            if (open == std::string_view::npos) break;
            const std::size_t close = text.find('"', open + 1);
            if (close == std::string_view::npos) {
                names.emplace_back(trimSpaces(text.substr(open + 1)));
                break;
            }
            if (close > open + 1) names.emplace_back(text.substr(open + 1, close - open - 1));
            at = close + 1;
        }
        return names;
    }
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    if (!text.empty()) names.emplace_back(text);
    return names;
}

// A missing list box is skipped. The rows are rebuilt in the order of names.
void fillListBox(Window* list, const std::vector<std::string>& names) {
    if (!list) return;
    list->send(LB_RESETCONTENT);
    for (const std::string& n : names) list->send(LB_ADDSTRING, 0, lParamFromPointer(n.c_str()));
}

// The folder a listed "[name]" entry stands for, nullopt for a file entry.
std::optional<fs::path> folderOfEntry(const fs::path& folder, const std::string& entry) {
    // "[..]" stands for the parent folder and "[sub]" for folder/sub. Any other entry is a file.
    if (entry == kParentEntry) return folder.parent_path();
    if (entry.size() >= 2 && entry.front() == '[' && entry.back() == ']')
        return folder / entry.substr(1, entry.size() - 2);
    return std::nullopt;
}

// The list box rows were filled from `listed` in the same order, so the row index picks the entry.
// No selection (-1) or an index out of range gives "".
std::string selectedEntry(const Dialog& d, const std::vector<std::string>& listed) {
    Window* list = d.item(kFileListId);
    if (!list) return {};
    const std::intptr_t i = list->send(LB_GETCURSEL);
    return i >= 0 && static_cast<std::size_t>(i) < listed.size() ? listed[static_cast<std::size_t>(i)] : std::string();
}

}  // namespace

// [SECTION] Filters

std::vector<FileFilter> parseFileFilter(std::string_view filter) {
    // Splits on '|' and drops trailing empty parts. "Drawings|*.dxf;*.dwg|All|*.*|" gives two
    // filters, with patterns {*.dxf, *.dwg} and {*.*}.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (start <= filter.size()) {
        const std::size_t bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    while (!parts.empty() && parts.back().empty()) parts.pop_back();

    std::vector<FileFilter> filters;
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        FileFilter f;
        f.description = std::string(parts[i]);
        // A description without a pattern part is used as its own patterns, so a lone "*.txt"
        // filters by *.txt.
        const std::string_view patterns = i + 1 < parts.size() && !parts[i + 1].empty() ? parts[i + 1] : parts[i];
        std::size_t from = 0;
        while (from <= patterns.size()) {
            const std::size_t semi = patterns.find(';', from);
            const std::size_t length = semi == std::string_view::npos ? std::string_view::npos : semi - from;
            const std::string_view one = trimSpaces(patterns.substr(from, length));
            if (!one.empty()) f.patterns.emplace_back(one);
            if (semi == std::string_view::npos) break;
            from = semi + 1;
        }
        // A filter whose patterns are all blank shows every file.
        if (f.patterns.empty()) f.patterns.emplace_back(kAllFilesPattern);
        filters.push_back(std::move(f));
    }
    // An empty filter text still gives one filter, so the filter index can always be clamped into
    // range.
    if (filters.empty()) filters.push_back({std::string(kAllFilesDescription), {std::string(kAllFilesPattern)}});
    return filters;
}

// "*.*" and "*" accept any name, including one without a dot that globMatch would refuse for
// "*.*".
bool matchesFilter(const FileFilter& filter, std::string_view fileName) {
    for (const std::string& p : filter.patterns) {
        if (p == kAllFilesPattern || p == "*") return true;
        if (globMatch(p, fileName)) return true;
    }
    return false;
}

// "*.dxf", ".dxf" and "dxf" all give "dxf". A value still holding a wildcard gives "", which means
// no default extension.
std::string extensionOf(std::string_view defaultExtension) {
    std::string_view e = trimSpaces(defaultExtension);
    if (e.starts_with("*")) e.remove_prefix(1);
    if (e.starts_with(".")) e.remove_prefix(1);
    if (e.empty() || e.find_first_of("*?") != std::string_view::npos) return {};
    return std::string(e);
}

// [SECTION] Open and save

FileDialog::FileDialog(FileDialogOptions options)
    : Dialog(DialogTemplate{}, options.owner), options_(std::move(options)) {
    // Save and Open differ only in the title, the OK button's text and the checks in acceptNames.
    const bool save = options_.kind == FileDialogKind::Save;
    std::string title = options_.title.empty() ? (save ? "Save As" : "Open") : options_.title;
    DialogTemplate t(std::move(title), 263, 170);
    t.style |= DS_CENTER;
    t.label("Look &in:", {7, 7, 40, 8})
        .control(kStaticClass, kFolderTextId, "", {50, 7, 206, 8}, SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS)
        .listBox(kFileListId, {7, 20, 249, 100})
        .label("File &name:", {7, 128, 50, 8})
        .edit(kFileNameEditId, {60, 126, 140, 12})
        .label("Files of &type:", {7, 146, 50, 8})
        .comboBox(kFileTypeComboId, {60, 144, 140, 80})
        .defaultButton(IDOK, save ? "&Save" : "&Open", {206, 126, 50, 14})
        .button(IDCANCEL, "Cancel", {206, 144, 50, 14});
    dialogTemplate() = std::move(t);

    filters_ = parseFileFilter(options_.filter);
    // parseFileFilter never returns an empty list, so the clamp's range always holds at least 1.
    filterIndex_ = std::clamp(options_.filterIndex, 1, static_cast<int>(filters_.size()));
    // A folder kept with a final '\' was taken as a folder whose name ends in '\', and every name picked in it
    // was refused as "Path does not exist".
    folder_ = options_.initialFolder.empty() ? workingFolder()
                                             : absoluteIn(workingFolder(), sys::toNativePath(options_.initialFolder));
    // The fallback folder is used when no initial folder was given or it is not a folder. The
    // fallback itself is not checked here.
    if (!options_.fallbackFolder.empty() && (options_.initialFolder.empty() || !isFolder(folder_)))
        folder_ = absoluteIn(workingFolder(), sys::toNativePath(options_.fallbackFolder));
}

// Gives null only for an index out of range. fillList then shows every file.
const FileFilter* FileDialog::chosenFilter() const {
    return filterIndex_ >= 1 && static_cast<std::size_t>(filterIndex_) <= filters_.size()
               ? &filters_[static_cast<std::size_t>(filterIndex_ - 1)]
               : nullptr;
}

// Clearing the results keeps a dialog shown again from reporting the last run's paths.
bool FileDialog::onInitDialog() {
    paths_.clear();
    chosenFolder_.clear();
    // An initial name may carry its folder ("/data/post/sample.MXT" or "post/"), which is then the one shown.
    std::string name = sys::toNativePath(options_.initialName).string();
    if (!name.empty()) {
        const fs::path given = absoluteIn(folder_, name);
        if (isFolder(given)) {
            folder_ = given;
            name.clear();
        } else if (fs::path(name).has_parent_path() && isFolder(given.parent_path())) {
            folder_ = given.parent_path();
            name = given.filename().string();
        }
    }
    // This is stripped after the initial name may have replaced the folder, so either path is
    // shown and compared the same way.
    folder_ = withoutTrailingSeparator(folder_);
    if (Window* types = item(kFileTypeComboId)) {
        for (const FileFilter& f : filters_) types->send(CB_ADDSTRING, 0, lParamFromPointer(f.description.c_str()));
        // The combo counts from 0 and filterIndex_ from 1.
        types->send(CB_SETCURSEL, static_cast<std::uintptr_t>(filterIndex_ - 1));
    }
    setItemText(kFileNameEditId, name);
    fillList();
    if (Window* edit = item(kFileNameEditId)) {
        gotoControl(*edit);
        // Focus is placed on the name box here. False follows the WM_INITDIALOG rule that the
        // focus is already set.
        return false;
    }
    return true;
}

// listed_ holds the parent entry, then the bracketed folders, then the files. It mirrors the list
// box row for row, which selectedEntry relies on. At "/" the parent is "/" itself, so no "[..]" is
// shown.
void FileDialog::fillList() {
    setItemText(kFolderTextId, folder_.string());
    const FileFilter* filter = chosenFilter();
    const Listing l = listFolder(folder_, [&](const std::string& n) { return !filter || matchesFilter(*filter, n); });
    listed_.clear();
    if (folder_.has_parent_path() && folder_.parent_path() != folder_) listed_.emplace_back(kParentEntry);
    for (const std::string& f : l.folders) listed_.push_back("[" + f + "]");
    for (const std::string& f : l.files) listed_.push_back(f);
    fillListBox(item(kFileListId), listed_);
}

std::vector<std::string> FileDialog::listedNames() const {
    return listed_;
}

// A relative folder is taken from the one shown. A path that is no folder changes nothing and
// gives false.
bool FileDialog::openFolder(const fs::path& folder) {
    const fs::path target = withoutTrailingSeparator(absoluteIn(folder_, folder));
    if (!isFolder(target)) return false;
    folder_ = target;
    fillList();
    return true;
}

// A new file type refills the list. In the list, one click on a folder does nothing and a double
// click opens it. One click on a file copies its name into the name box, and a double click also
// runs OK.
bool FileDialog::onCommand(int id, int code, Window*) {
    if (id == kFileTypeComboId && code == CBN_SELCHANGE) {
        if (Window* types = item(kFileTypeComboId)) {
            const std::intptr_t i = types->send(CB_GETCURSEL);
            if (i >= 0) filterIndex_ = static_cast<int>(i) + 1;
        }
        fillList();
        return true;
    }
    if (id == kFileListId && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
        const std::string entry = selectedEntry(*this, listed_);
        if (entry.empty()) return true;
        if (const auto sub = folderOfEntry(folder_, entry)) {
            if (code == LBN_DBLCLK) openFolder(*sub);
            return true;
        }
        setItemText(kFileNameEditId, entry);
        if (code == LBN_DBLCLK) onOK();
        return true;
    }
    return false;
}

// The dialog stays open unless every typed name passes acceptNames.
void FileDialog::onOK() {
    if (acceptNames(itemText(kFileNameEditId))) endDialog(IDOK);
}

// Several names are accepted only when opening with OFN_ALLOWMULTISELECT.
bool FileDialog::acceptNames(const std::string& typed) {
    const bool save = options_.kind == FileDialogKind::Save;
    const bool several = !save && (options_.flags & OFN_ALLOWMULTISELECT);
    std::vector<std::string> names = typedNames(typed, several);
    if (names.empty()) return false;
    const std::string extension = extensionOf(options_.defaultExtension);
    // The path a typed name stands for: the default extension is added to a name without one that is not there.
    auto resolved = [&](const std::string& name) {
        fs::path p = absoluteIn(folder_, name);
        // When opening with default "dxf", "part" stays "part" if that file exists, else it
        // becomes "part.dxf". When saving, the extension is always added to a name without one.
        if (!extension.empty() && !p.has_extension() && (save || !pathExists(p))) p += "." + extension;
        return p;
    };
    // Several names typed without quotes, where the dialog takes several: when the text is no file but each word
    // of it is one, the words are the names.
    const bool unquotedWords = several && names.size() == 1 && trimSpaces(typed).front() != '"' &&
                               names.front().find_first_of(" \t") != std::string::npos;
    // Typing a.dxf b.dxf, where no file "a.dxf b.dxf" exists but both words do, gives two names.
    // If any word is missing, the text stays one name and fails later as not found.
    if (unquotedWords && !pathExists(resolved(names.front()))) {
        std::vector<std::string> words;
        std::string_view rest = names.front();
        while (!(rest = trimSpaces(rest)).empty()) {
            const std::size_t end = std::min(rest.find_first_of(" \t"), rest.size());
            words.emplace_back(rest.substr(0, end));
            rest.remove_prefix(end);
        }
        if (std::all_of(words.begin(), words.end(), [&](const std::string& w) { return pathExists(resolved(w)); }))
            names = std::move(words);
    }
    // A single name that is a folder opens it and empties the box. False keeps the dialog open.
    if (names.size() == 1 && isFolder(absoluteIn(folder_, names.front()))) {
        openFolder(names.front());
        setItemText(kFileNameEditId, "");
        return false;
    }
    std::vector<std::string> chosen;
    fs::path chosenFolder;
    // The names are checked in order, and the first failure warns and returns false. paths_ keeps
    // its earlier value, so nothing from this attempt is stored.
    for (const std::string& name : names) {
        const fs::path p = resolved(name);
        if (!isFolder(p.parent_path())) {
            messageBox(p.string() + "\nPath does not exist.\nCheck the path and try again.", dialogTemplate().caption,
                       MB_OK | MB_ICONWARNING, this);
            return false;
        }
        // When opening a missing file, OFN_FILEMUSTEXIST refuses it and OFN_CREATEPROMPT asks.
        // With neither flag the name is accepted.
        if (!save && !pathExists(p)) {
            if (options_.flags & OFN_FILEMUSTEXIST) {
                // Names with spaces where several may be chosen: the user may have meant several files.
                const std::string hint =
                    unquotedWords ? "\nSeveral files are named each in double quotes: \"a.dxf\" \"b.dxf\"." : "";
                messageBox(p.string() + "\nFile not found.\nCheck the file name and try again." + hint,
                           dialogTemplate().caption, MB_OK | MB_ICONWARNING, this);
                return false;
            }
            if ((options_.flags & OFN_CREATEPROMPT) &&
                messageBox(p.string() + "\nThis file does not exist.\nDo you want to create it?",
                           dialogTemplate().caption, MB_YESNO | MB_ICONQUESTION, this) != IDYES)
                return false;
        }
        // MB_DEFBUTTON2 makes No the default button.
        if (save && options_.asksToReplace && pathExists(p) &&
            messageBox(p.filename().string() + " already exists.\nDo you want to replace it?", dialogTemplate().caption,
                       MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, this) != IDYES)  // Enter keeps the file
            return false;
        chosen.push_back(p.string());
        // With several names, the chosen folder is the last name's folder.
        chosenFolder = p.parent_path();
    }
    // The results are stored only once every name has passed.
    paths_ = std::move(chosen);
    chosenFolder_ = chosenFolder.string();
    return true;
}

// Cancel or any other close than OK gives nullopt.
std::optional<std::string> chooseFile(FileDialogOptions options) {
    FileDialog dialog(std::move(options));
    if (dialog.doModal() != IDOK) return std::nullopt;
    return dialog.path();
}

// [SECTION] Folders

FolderDialog::FolderDialog(std::string title, std::string initialFolder, Window* owner, unsigned flags)
    : Dialog(DialogTemplate{}, owner), flags_(flags) {
    // The first label repeats the caption above the listing.
    DialogTemplate t(title.empty() ? "Choose a Folder" : title, 263, 176);
    t.style |= DS_CENTER;
    t.label(t.caption, {7, 7, 249, 8})
        .label("Look in:", {7, 20, 40, 8})
        .control(kStaticClass, kFolderTextId, "", {50, 20, 206, 8}, SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS)
        .listBox(kFileListId, {7, 32, 249, 100})
        .label("&Folder:", {7, 140, 40, 8})
        .edit(kFileNameEditId, {50, 138, 150, 12})
        .defaultButton(IDOK, "OK", {206, 138, 50, 14})
        .button(IDCANCEL, "Cancel", {206, 156, 50, 14});
    dialogTemplate() = std::move(t);
    folder_ = withoutTrailingSeparator(initialFolder.empty()
                                           ? workingFolder()
                                           : absoluteIn(workingFolder(), sys::toNativePath(initialFolder)));
    // An initial folder that does not exist falls back to the working folder.
    if (!isFolder(folder_)) folder_ = workingFolder();
}

bool FolderDialog::onInitDialog() {
    chosen_.clear();
    fillList();
    if (Window* edit = item(kFileNameEditId)) {
        gotoControl(*edit);
        return false;
    }
    return true;
}

void FolderDialog::fillList() {
    setItemText(kFolderTextId, folder_.string());
    // The filter refuses every file, so only folders are listed.
    const Listing l = listFolder(folder_, [](const std::string&) { return false; });
    listed_.clear();
    if (folder_.has_parent_path() && folder_.parent_path() != folder_) listed_.emplace_back(kParentEntry);
    for (const std::string& f : l.folders) listed_.push_back("[" + f + "]");
    fillListBox(item(kFileListId), listed_);
}

bool FolderDialog::openFolder(const fs::path& folder) {
    const fs::path target = withoutTrailingSeparator(absoluteIn(folder_, folder));
    if (!isFolder(target)) return false;
    folder_ = target;
    fillList();
    return true;
}

bool FolderDialog::onCommand(int id, int code, Window*) {
    // Only a double click acts, and it opens the folder entry chosen. One click leaves the edit
    // box as it is.
    if (id != kFileListId || code != LBN_DBLCLK) return false;
    if (const auto sub = folderOfEntry(folder_, selectedEntry(*this, listed_))) openFolder(*sub);
    return true;
}

void FolderDialog::onOK() {
    const std::string typed(trimSpaces(itemText(kFileNameEditId)));
    // An empty box chooses the folder shown. A typed name is taken from the folder shown, so
    // "post" under /data gives /data/post.
    const fs::path target = withoutTrailingSeparator(typed.empty() ? folder_ : absoluteIn(folder_, typed));
    // A path that is no folder warns, and the dialog stays open.
    if (!isFolder(target)) {
        messageBox(target.string() + "\nThe folder does not exist.", dialogTemplate().caption, MB_OK | MB_ICONWARNING,
                   this);
        return;
    }
    chosen_ = target.string();
    endDialog(IDOK);
}

// Gives nullopt unless the dialog closed with OK.
std::optional<std::string> chooseFolder(std::string_view title, std::string_view initialFolder, Window* owner,
                                        unsigned flags) {
    FolderDialog dialog{std::string(title), std::string(initialFolder), owner, flags};
    if (dialog.doModal() != IDOK) return std::nullopt;
    return dialog.path();
}

}  // namespace host::ui
