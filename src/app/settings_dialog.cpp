#include "app/settings_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace revo::app {

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The largest offset the dialog shows: 23 hours and 59 minutes either way.
constexpr int kLargestOffset = 23 * 60 + 59;

// Minutes shown with two digits, as a clock reads them (9:05).
class MinutesBox : public QSpinBox {
  public:
    using QSpinBox::QSpinBox;

  protected:
    QString textFromValue(int value) const override {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    }
};

}  // namespace

SettingsDialog::SettingsDialog(const reading::SettingsChoice& current, bool preciseSkyAvailable,
                               Apply apply, QWidget* parent)
    : QDialog(parent), apply_(std::move(apply)) {
    setObjectName("settingsDialog");
    setWindowTitle(U(kSettingsTitle));

    auto* names = new QGroupBox(U(session::kNamesGroupText), this);
    japanese_ = new QRadioButton(U(session::kJapaneseNamesText), names);
    japanese_->setObjectName("japaneseNames");
    english_ = new QRadioButton(U(session::kEnglishNamesText), names);
    english_->setObjectName("englishNames");
    auto* language = new QButtonGroup(names);
    language->addButton(japanese_);
    language->addButton(english_);
    (current.language == 0 ? japanese_ : english_)->setChecked(true);
    auto* namesRow = new QHBoxLayout(names);
    namesRow->addWidget(japanese_);
    namesRow->addWidget(english_);
    namesRow->addStretch();

    // The zone as it reads, GMT+9:00: a sign, the hours and the minutes of the offset east.
    auto* zone = new QGroupBox(U(session::kZoneGroupText), this);
    zoneSign_ = new QComboBox(zone);
    zoneSign_->setObjectName("zoneSign");
    zoneSign_->addItems({QStringLiteral("+"), QStringLiteral("-")});
    zoneSign_->setAccessibleName(U(session::kZoneSignName));
    zoneHours_ = new QSpinBox(zone);
    zoneHours_->setObjectName("zoneHours");
    zoneHours_->setRange(0, 23);
    zoneHours_->setAccessibleName(U(session::kZoneHoursName));
    zoneMinutes_ = new MinutesBox(zone);
    zoneMinutes_->setObjectName("zoneMinutes");
    zoneMinutes_->setRange(0, 59);
    zoneMinutes_->setAccessibleName(U(session::kZoneMinutesName));
    // A zone the file gives in another form (0 hours and 30 minutes, which lie west; hours
    // with a fraction) is shown as the offset it is, to the minute.
    const double offset =
        std::round(reading::ZoneOffsetMinutes(current.zoneHours, current.zoneMinutes));
    const int minutes =
        std::isfinite(offset)
            ? static_cast<int>(std::clamp(offset, -1.0 * kLargestOffset, 1.0 * kLargestOffset))
            : 9 * 60;
    zoneSign_->setCurrentIndex(minutes < 0 ? 1 : 0);
    zoneHours_->setValue(std::abs(minutes) / 60);
    zoneMinutes_->setValue(std::abs(minutes) % 60);
    auto* zoneRow = new QHBoxLayout(zone);
    zoneRow->addWidget(new QLabel(QStringLiteral("GMT"), zone));
    zoneRow->addWidget(zoneSign_);
    zoneRow->addWidget(zoneHours_);
    zoneRow->addWidget(new QLabel(QStringLiteral(":"), zone));
    zoneRow->addWidget(zoneMinutes_);
    zoneRow->addStretch();

    preciseSky_ = new QCheckBox(U(session::kPreciseSkyText), this);
    preciseSky_->setObjectName("preciseSky");
    preciseSky_->setChecked(preciseSkyAvailable && current.preciseSky);
    preciseSky_->setEnabled(preciseSkyAvailable);

    auto* note = new QLabel(U(session::kSettingsNote), this);
    note->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("settingsButtons");
    connect(buttons, &QDialogButtonBox::accepted, this, &SettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SettingsDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(names);
    layout->addWidget(zone);
    layout->addWidget(preciseSky_);
    if (!preciseSkyAvailable) {
        auto* reason = new QLabel(U(kNoEphemerisText), this);
        reason->setObjectName("preciseSkyReason");
        reason->setWordWrap(true);
        layout->addWidget(reason);
        preciseSky_->setAccessibleDescription(U(kNoEphemerisText));
    }
    layout->addWidget(note);
    layout->addWidget(buttons);

    // The keyboard starts on the chosen language: an arrow key chooses the other one, Return
    // confirms.
    (current.language == 0 ? japanese_ : english_)->setFocus();
}

reading::SettingsChoice SettingsDialog::choice() const {
    const int sign = zoneSign_->currentIndex() == 1 ? -1 : 1;
    const sky::Zone zone =
        reading::ZoneOfOffset(sign * (zoneHours_->value() * 60 + zoneMinutes_->value()));
    return {japanese_->isChecked() ? 0 : 1, zone.hours, zone.minutes,
            preciseSky_->isEnabled() && preciseSky_->isChecked()};
}

void SettingsDialog::accept() {
    if (apply_ && !apply_(choice())) return;
    QDialog::accept();
}

}  // namespace revo::app
