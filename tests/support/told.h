// The record file and the reading's document as the window's behaviour uses them: each failure
// and notice they return is turned into the text the user reads (session/messages.h) and shown
// on a recording message box, in the order and at the call the session shows it.
#pragma once

#include <optional>
#include <string>

#include "platform/ports.h"
#include "report/report.h"
#include "session/messages.h"
#include "store/record_file.h"

namespace revo::testing {

class ToldRecordFile {
  public:
    ToldRecordFile(const ProgramFolder& folder, MessageBox& box) : file_(folder), box_(box) {}

    std::optional<reading::RecordStore> load() {
        auto loaded = file_.load();
        if (!loaded) {
            last_ = loaded.failure();
            box_.show(session::RecordFileMessage(loaded.failure()), kCaption);
            return std::nullopt;
        }
        return std::move(loaded).value();
    }
    bool save(const reading::RecordStore& records) {
        const auto saved = file_.save(records);
        if (!saved) {
            last_ = saved.failure();
            box_.show(session::RecordFileMessage(saved.failure()), kCaption);
            return false;
        }
        lastSaved_ = *saved;
        if (const auto notice = session::RecordFileNotice(*saved)) box_.show(*notice, kCaption);
        return true;
    }
    bool refused() const { return file_.refused(); }
    // The last failure, and what the last save that was made kept.
    const std::optional<store::RecordFileFailure>& lastFailure() const { return last_; }
    const store::Saved& lastSaved() const { return lastSaved_; }

  private:
    store::RecordFile file_;
    MessageBox& box_;
    std::optional<store::RecordFileFailure> last_;
    store::Saved lastSaved_;
};

// Writes the document and shows what the session shows of it; true when it was written.
inline bool WriteReportTold(const ProgramFolder& folder, const std::string& name,
                            const std::string& document, Browser& browser, MessageBox& box) {
    const auto written = report::WriteReport(folder, name, document, browser);
    if (!written) {
        box.show(session::ReportFailedMessage(folder.pathOf(name), written.failure()), kCaption);
        return false;
    }
    for (const std::string& notice : session::ReportNotices(*written)) box.show(notice, kCaption);
    return true;
}

}  // namespace revo::testing
