#pragma once

#include "framework/framework_export.h"

#include <string>
#include <vector>

namespace framework {

// The queue of report files waiting to be mailed, shared by the report windows of a module:
// one job per addressee (kept in the order of the addressees, letter case ignored, no
// duplicates), each with its file names (sorted, no duplicates, letter case counting).
//
//   TFilesForEMail& queue = window.FilesForEMail();
//   queue.AddFile("ivanov", "/srv/send/ivanov/2026-12-13/Cards.xlsx");
//   for (int i = 0; i < queue.Count(); ++i) send(queue.GetAddress(i), queue.GetFiles(i));
class FRAMEWORK_EXPORT TFilesForEMail {
public:
    void Clear() { jobs_.clear(); }
    int Count() const { return int(jobs_.size()); }
    // Throws std::out_of_range for an index outside the queue.
    const std::string& GetAddress(int index) const;
    // The comma text of the job's files.
    std::string GetFiles(int index) const;
    const std::vector<std::string>& GetFileList(int index) const;
    // Finds or makes the addressee's job and adds the file to it; the job's position.
    int AddFile(const std::string& address, const std::string& fileName);
    // False, changing nothing, for an index outside the queue.
    bool DeleteJob(int index);
    // Keeps only the files of job `index` for which `keep` is true.
    template <class Predicate>
    void FilterFiles(int index, Predicate keep) {
        std::vector<std::string>& files = jobs_.at(std::size_t(index)).files;
        std::erase_if(files, [&](const std::string& f) { return !keep(f); });
    }

private:
    struct Job {
        std::string address;
        std::vector<std::string> files;
    };
    std::vector<Job> jobs_;
};

}  // namespace framework
