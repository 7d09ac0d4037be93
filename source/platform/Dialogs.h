#pragma once
// Message boxes, the system browser and the save dialog.
#include <string>

namespace platform {

// A blocking message box; prints to standard error instead when no display exists (never blocks headless).
void showMessageBox(const std::string& title, const std::string& text);
// Opens the address in the system browser, passed as one argument with no shell involved.
bool openUrl(const std::string& url);

enum class SaveDialogResult { Saved, Cancelled, Failed };
// Asks the user where to save data (suggestedName proposed) and writes it there atomically.
// chosenOrError receives the chosen path, or the reason on failure.
SaveDialogResult saveFileDialog(const std::string& suggestedName, const std::string& data, std::string& chosenOrError);

}  // namespace platform
