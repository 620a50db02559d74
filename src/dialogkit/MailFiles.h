#pragma once

#include <string>
#include <vector>

namespace framework {
struct TEMailMessageToInfo;
}

namespace dialogkit {

class TDM_Zip;

// What both mail senders take from Settings.ini [E-MAIL].
struct MailSendSettings {
    int attemptsPerLetter = 3;      // SendErrorCount; negative: until sent or cancelled
    int pauseBetweenAttempts = 30;  // SendErrorTimeOut, seconds, at least 1
    int lettersPerSession = 1;      // LettersCount
    int sessionInterval = 0;        // SessionInterval, minutes
    bool pack = true;               // ToPack
    bool recyClear = true;          // RecyClear

    static MailSendSettings fromLocalSettings();
};

// The log lines of a letter both senders write: address, copies, attached files and, when packed,
// the archive's files; then the attempts limit. No trailing newline.
std::string letterLogLines(const framework::TEMailMessageToInfo& to, bool packed,
                           const std::string& archiveName, const TDM_Zip& zip,
                           int attemptsPerLetter);

// Whether the server's reply code ends the attempts for a letter: 421 and 550 to 553.
bool isFinalRefusal(int replyCode);

// Moves the files to the desktop's trash; a file that is no longer there counts as gone.
// Returns the files that could not be moved.
std::vector<std::string> moveToTrash(const std::vector<std::string>& files);

// Removes the folders of the files (each entry a comma text of files) that are empty now, and
// their parents while they are empty, inside `stopFolder` only: never it or anything above.
void removeEmptyFolders(const std::vector<std::string>& entries, const std::string& stopFolder);

// One sender at a time over a send folder, across the user's processes: an exclusive lock on
// the folder itself, let go when the holder unlocks, ends or its process dies.
class SendFolderLock {
public:
    SendFolderLock() = default;
    ~SendFolderLock();
    SendFolderLock(const SendFolderLock&) = delete;
    SendFolderLock& operator=(const SendFolderLock&) = delete;

    // True when this object holds the folder's lock now, or when the folder cannot be opened
    // (there is nothing to send from it then); false while another holds it.
    bool tryLock(const std::string& folder);
    void unlock();

private:
    int fd_ = -1;
};

// Letters the server accepted whose files are not yet in the trash: a record each in the
// user's own folder, written before the files move, so that a sender killed in between
// neither sends them again nor loses them; the next sender finishes the move.
struct SentLetterRecord {
    std::string record;  // the record's file
    std::string files;   // comma text of the letter's files
};
// Writes the record to disk before it returns; throws core::Error (File) when it cannot.
std::string recordSentLetter(const std::string& files);
void forgetSentLetter(const std::string& record);
std::vector<SentLetterRecord> pendingSentLetters();

}  // namespace dialogkit
