/*
 * Keeps mail jobs and their file names in sorted vectors, so that AddFile finds both the job and
 * the place for a name by binary search. The other methods take a job's position, which shifts
 * when a job is inserted or deleted before it.
 */
#include "framework/TFilesForEMail.h"

#include "core/TextUtils.h"

#include <algorithm>

namespace framework {

const std::string& TFilesForEMail::GetAddress(int index) const {
    // A negative index turns into a huge std::size_t, so at() throws for it too.
    return jobs_.at(std::size_t(index)).address;
}

std::string TFilesForEMail::GetFiles(int index) const {
    return core::ListToCommaText(GetFileList(index));
}

const std::vector<std::string>& TFilesForEMail::GetFileList(int index) const {
    return jobs_.at(std::size_t(index)).files;
}

int TFilesForEMail::AddFile(const std::string& address, const std::string& fileName) {
    auto job = std::lower_bound(
        jobs_.begin(), jobs_.end(), address,
        [](const Job& j, const std::string& a) { return core::compareText(j.address, a) < 0; });
    // With a job for "ivanov" present, "Ivanov" joins it and the first spelling stays.
    if (job == jobs_.end() || core::compareText(job->address, address) != 0)
        job = jobs_.insert(job, Job{address, {}});
    // File names are the file system's: letter case counts.
    auto file = std::lower_bound(job->files.begin(), job->files.end(), fileName);
    if (file == job->files.end() || *file != fileName) job->files.insert(file, fileName);
    return int(job - jobs_.begin());
}

bool TFilesForEMail::DeleteJob(int index) {
    if (index < 0 || index >= Count()) return false;
    jobs_.erase(jobs_.begin() + index);
    return true;
}

}  // namespace framework
