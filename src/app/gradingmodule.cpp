/*
 * Finds and loads the grading module on first use and keeps its exported entry for the rest of the
 * run. runGradeCommand runs `diheng grade` through that entry, or returns 1 when the module cannot
 * be loaded.
 */
#include "app/gradingmodule.h"

#include <QLibrary>
#include <QStringList>

#include <filesystem>
#include <ostream>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace app {

namespace {

// The folder of the running program, whatever started it.
std::filesystem::path programFolder() {
#ifdef _WIN32
    // A zero length, or a length that fills the buffer and may be truncated, is treated as failure
    // and gives an empty folder.
    wchar_t path[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, path, DWORD(std::size(path)));
    if (length == 0 || length >= std::size(path))
        return {};
    return std::filesystem::path(std::wstring(path, length)).parent_path();
#else
    std::error_code error;
    // An error reading the /proc/self/exe link gives an empty path.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
#endif
}

QString pathText(const std::filesystem::path &path) {
#ifdef _WIN32
    return QString::fromStdWString(path.wstring());
#else
    return QString::fromStdString(path.string());
#endif
}

} // namespace

const GradingEntry *loadGrading(std::ostream &err) {
    // Kept across calls; a failed load leaves it null, so the next call searches again.
    static const GradingEntry *entry = nullptr;
    if (entry)
        return entry;
    // Beside the program in the build tree and on Windows; in the library
    // folder (DIHENG_GRADING_MODULE_DIR, from the program's folder) once
    // installed.
    const std::filesystem::path folder = programFolder();
    const std::filesystem::path name = DIHENG_GRADING_MODULE_FILE;
    QStringList tried;
    QString why;
    for (const std::filesystem::path &candidate :
         {folder / name, folder / DIHENG_GRADING_MODULE_DIR / name}) {
        std::error_code error;
        if (!std::filesystem::exists(candidate, error))
            continue;
        QLibrary module(pathText(candidate.lexically_normal()));
        // PreventUnloadHint keeps the library loaded after this QLibrary is destroyed, so the
        // returned entry and its function pointers stay usable.
        module.setLoadHints(QLibrary::PreventUnloadHint);
        if (auto function =
                reinterpret_cast<const GradingEntry *(*)()>(module.resolve(GradingEntrySymbol))) {
            entry = function();
            return entry;
        }
        // Only the last candidate's failure reason is reported.
        why = module.errorString();
        tried.append(pathText(candidate.lexically_normal()));
    }
    // No candidate file existed at all, as opposed to one that exists but cannot be loaded.
    if (tried.isEmpty())
        err << "diheng: the grading module " << DIHENG_GRADING_MODULE_FILE << " is missing in "
            << pathText(folder).toStdString() << " and in "
            << pathText((folder / DIHENG_GRADING_MODULE_DIR).lexically_normal()).toStdString()
            << '\n';
    else
        err << "diheng: cannot load the grading module: " << why.toStdString() << '\n';
    return nullptr;
}

int runGradeCommand(std::span<const std::string_view> arguments, std::ostream &out,
                    std::ostream &err) {
    const GradingEntry *grading = loadGrading(err);
    return grading ? grading->gradeCommand(arguments, out, err) : 1;
}

} // namespace app
