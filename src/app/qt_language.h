// Qt's own texts (the buttons and labels of the file and print dialogs, the message boxes' OK) in
// the language of the user's locale.
#pragma once

#include <QLocale>

class QTranslator;

namespace revo::app {

// Installs Qt's translation for the locale on the running application, so that every dialog made
// afterwards shows it; the translator belongs to the application. A locale for which Qt has no
// translation (or a system without Qt's translations installed) keeps Qt's English texts: then
// nothing is installed and nullptr is returned.
QTranslator* InstallQtTranslation(const QLocale& locale);

}  // namespace revo::app
