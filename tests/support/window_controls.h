// The window's controls found by their role, as its tests and tools drive them.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "app/astrology.h"
#include "reading/reading.h"
#include "session/view.h"

namespace revo::testing {

// Each lookup asks Qt for a descendant of the window by widget type and object name, with the
// names taken from app so that they match those the window sets. A control missing under that name
// or type gives null, and the window's widget tree keeps ownership of what is returned.
inline QLineEdit* labelBox(const QWidget& window, int record) {
    return window.findChild<QLineEdit*>(app::BoxName({record, reading::kLabel}));
}
// Shares app::BoxName with labelBox; only the field half of the pair tells a record's boxes apart.
inline QLineEdit* numberBox(const QWidget& window, int record, reading::Field field) {
    return window.findChild<QLineEdit*>(app::BoxName({record, field}));
}
inline QPushButton* recordButton(const QWidget& window, int record) {
    return window.findChild<QPushButton*>(app::RecordButtonName(record));
}
inline QPushButton* compatibilityButton(const QWidget& window) {
    return window.findChild<QPushButton*>(app::kCompatibilityButtonName);
}
inline QPushButton* reportButton(const QWidget& window) {
    return window.findChild<QPushButton*>(app::kReportButtonName);
}
inline QComboBox* partnerSelector(const QWidget& window, session::Partner partner) {
    return window.findChild<QComboBox*>(app::PartnerName(partner));
}

}  // namespace revo::testing
