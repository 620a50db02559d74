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

}  // namespace dialogkit
