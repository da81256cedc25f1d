// 設定…: the names' language, the time zone of the dates typed and the precise sky, chosen in a
// small dialog and written into rovovira.dat.
#pragma once

#include <QDialog>
#include <functional>

#include "reading/settings.h"
#include "session/messages.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;

namespace revo::app {

using session::kNoEphemerisText;
using session::kSettingsText;
using session::kSettingsTitle;

class SettingsDialog : public QDialog {
    Q_OBJECT

  public:
    // Writes the choice; false when it was not written (and the user has been told why): the
    // dialog then stays open with the choice as it is.
    using Apply = std::function<bool(const reading::SettingsChoice&)>;

    // Shows `current`; without the ephemeris the precise sky is off and cannot be chosen.
    SettingsDialog(const reading::SettingsChoice& current, bool preciseSkyAvailable, Apply apply,
                   QWidget* parent = nullptr);

    // What the dialog shows now.
    reading::SettingsChoice choice() const;

    void accept() override;

  private:
    QRadioButton* japanese_ = nullptr;
    QRadioButton* english_ = nullptr;
    QComboBox* zoneSign_ = nullptr;
    QSpinBox* zoneHours_ = nullptr;
    QSpinBox* zoneMinutes_ = nullptr;
    QCheckBox* preciseSky_ = nullptr;
    Apply apply_;
};

}  // namespace revo::app
