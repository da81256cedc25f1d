/*
 * Fills the dialog from a session::SettingsForm and reads it back into one. The constructor has
 * session::FormOf turn the given choice into form fields and sets the widgets from them; choice()
 * goes the other way, from the widgets through session::ChoiceOf. accept() hands that choice to
 * apply_ and closes the dialog only when it is taken. In between, the widgets alone hold the
 * user's answers, and Cancel leaves without calling apply_.
 */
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
#include <string>
#include <utility>

#include "session/settings_form.h"

namespace revo::app {

namespace {

QString U(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QString Q(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// Minutes shown with two digits, as a clock reads them (9:05).
class MinutesBox : public QSpinBox {
  public:
    using QSpinBox::QSpinBox;

  protected:
    // Only the text changes, not the value: 5 is shown as 05, while value() still gives choice()
    // the number 5.
    QString textFromValue(int value) const override {
        return QString::fromStdString(session::MinutesText(value));
    }
};

}  // namespace

SettingsDialog::SettingsDialog(const reading::SettingsChoice& current, bool preciseSkyAvailable,
                               Apply apply, QWidget* parent)
    : QDialog(parent), apply_(std::move(apply)) {
    const session::SettingsForm form =
        session::FormOf(current, {session::ThisProgramsPreciseSky().builtIn, preciseSkyAvailable});
    setObjectName("settingsDialog");
    setWindowTitle(U(kSettingsTitle));

    auto* names = new QGroupBox(U(session::kNamesGroupText), this);
    japanese_ = new QRadioButton(U(session::kJapaneseNamesText), names);
    japanese_->setObjectName("japaneseNames");
    english_ = new QRadioButton(U(session::kEnglishNamesText), names);
    english_->setObjectName("englishNames");
    // The group makes the two exclusive, so choice() need only ask japanese_.
    auto* language = new QButtonGroup(names);
    language->addButton(japanese_);
    language->addButton(english_);
    (form.japanese ? japanese_ : english_)->setChecked(true);
    auto* namesRow = new QHBoxLayout(names);
    namesRow->addWidget(japanese_);
    namesRow->addWidget(english_);
    namesRow->addStretch();

    // The zone as it reads, GMT+9:00: a sign, the hours and the minutes of the offset east.
    auto* zone = new QGroupBox(U(session::kZoneGroupText), this);
    zoneSign_ = new QComboBox(zone);
    zoneSign_->setObjectName("zoneSign");
    // The order matters: index 1 means west, both where the form is shown and in choice(). The
    // sign has a field of its own because the hours cannot carry it: GMT-0:30 is index 1, 0 and
    // 30, which an hour of 0 alone could not tell from GMT+0:30.
    zoneSign_->addItems({QStringLiteral("+"), QStringLiteral("-")});
    zoneSign_->setAccessibleName(U(session::kZoneSignName));
    zoneHours_ = new QSpinBox(zone);
    zoneHours_->setObjectName("zoneHours");
    // The ranges are set before the values below, as setValue() holds a value to the range in
    // force.
    zoneHours_->setRange(0, 23);
    zoneHours_->setAccessibleName(U(session::kZoneHoursName));
    zoneMinutes_ = new MinutesBox(zone);
    zoneMinutes_->setObjectName("zoneMinutes");
    zoneMinutes_->setRange(0, 59);
    zoneMinutes_->setAccessibleName(U(session::kZoneMinutesName));
    zoneSign_->setCurrentIndex(form.west ? 1 : 0);
    zoneHours_->setValue(form.hours);
    zoneMinutes_->setValue(form.minutes);
    auto* zoneRow = new QHBoxLayout(zone);
    zoneRow->addWidget(new QLabel(QStringLiteral("GMT"), zone));
    zoneRow->addWidget(zoneSign_);
    zoneRow->addWidget(zoneHours_);
    zoneRow->addWidget(new QLabel(QStringLiteral(":"), zone));
    zoneRow->addWidget(zoneMinutes_);
    zoneRow->addStretch();

    preciseSky_ = new QCheckBox(U(session::kPreciseSkyText), this);
    preciseSky_->setObjectName("preciseSky");
    preciseSky_->setChecked(form.preciseSky);
    preciseSky_->setEnabled(form.preciseSkyEnabled);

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
    if (!form.preciseSkyEnabled) {
        auto* reason = new QLabel(Q(form.preciseSkyReason), this);
        reason->setObjectName("preciseSkyReason");
        reason->setWordWrap(true);
        layout->addWidget(reason);
        // The label stands apart from the box, so a screen reader is given the reason with the box
        // itself.
        preciseSky_->setAccessibleDescription(Q(form.preciseSkyReason));
    }
    layout->addWidget(note);
    layout->addWidget(buttons);

    // The keyboard starts on the chosen language: an arrow key chooses the other one, Return
    // confirms.
    (form.japanese ? japanese_ : english_)->setFocus();
}

reading::SettingsChoice SettingsDialog::choice() const {
    session::SettingsForm form;
    form.japanese = japanese_->isChecked();
    form.west = zoneSign_->currentIndex() == 1;
    form.hours = zoneHours_->value();
    form.minutes = zoneMinutes_->value();
    form.preciseSky = preciseSky_->isChecked();
    // A disabled box keeps its check mark, so the form needs both states to tell a choice from a
    // box that could not be changed.
    form.preciseSkyEnabled = preciseSky_->isEnabled();
    return session::ChoiceOf(form);
}

void SettingsDialog::accept() {
    // An empty apply_ counts as success. On false the return comes before QDialog::accept(), so
    // the widgets keep what was entered for another try.
    if (apply_ && !apply_(choice())) return;
    QDialog::accept();
}

}  // namespace revo::app
