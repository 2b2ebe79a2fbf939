/*
 * Walks a folder tree with a stack of directory paths instead of recursion: each popped directory
 * has its entries split into files for the result and subfolders for the stack. Paths stay in the
 * file system's byte encoding until a file is listed.
 */
#include "find/FolderEnumerator.h"

#include <QFile>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

QStringList FolderEnumerator::filesUnder(const QString &folder, const std::function<bool()> &cancelled) {
    QStringList files;
    std::vector<QByteArray> pending{QFile::encodeName(folder)};
    // Cancellation is asked once per directory, so one already begun is still listed to its end.
    while (!pending.empty() && !cancelled()) {
        const QByteArray directory = std::move(pending.back());
        pending.pop_back();
        DIR *stream = ::opendir(directory.constData());
        if (!stream)
            continue;
        std::vector<QByteArray> subfolders;
        while (const dirent *entry = ::readdir(stream)) {
            if (entry->d_name[0] == '.')
                continue; // hidden, and the . and .. entries
            QByteArray path = directory;
            if (!path.endsWith('/'))
                path += '/';
            path += entry->d_name;
            bool isDirectory = entry->d_type == DT_DIR;
            // Not every file system reports a type. A link must count as a file here too, hence
            // lstat: following it could lead the walk round a cycle.
            if (entry->d_type == DT_UNKNOWN) {
                struct stat status {};
                if (::lstat(path.constData(), &status) != 0)
                    continue;
                isDirectory = S_ISDIR(status.st_mode);
            }
            if (isDirectory)
                subfolders.push_back(std::move(path));
            else
                files.push_back(QFile::decodeName(path));
        }
        ::closedir(stream);
        // Depth first, in the order read.
        pending.insert(pending.end(), std::make_move_iterator(subfolders.rbegin()),
                       std::make_move_iterator(subfolders.rend()));
    }
    return files;
}
