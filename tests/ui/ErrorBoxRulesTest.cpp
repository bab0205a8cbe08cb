/*
 * Checks two text rules through tables of an input and the exact text wanted. Each row runs as a
 * test of its own, so one failing row doesn't hide the others. Input goes in as UTF-8 and the
 * result comes back as UTF-8 for the comparison, so letters outside ASCII count too.
 */
#include "ErrorBox.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

struct TextCase {
    const char* Message;
    const char* Shown;
};

class ErrorBoxTextTest : public ::testing::TestWithParam<TextCase> { };

// Only the last character decides: "Ende " ends in a space (32), below "." (46), and stays as it
// is, while "E/A-Fehler 13" ends in "3" (51) and gains the stop. An empty message stays empty.
TEST_P(ErrorBoxTextTest, AppendsAFullStopAfterCharactersAboveIt)
{
    EXPECT_EQ(ErrorBoxText(QString::fromUtf8(GetParam().Message)).toStdString(), GetParam().Shown);
}

INSTANTIATE_TEST_SUITE_P(Messages, ErrorBoxTextTest,
                         ::testing::Values(TextCase{"Datei nicht gefunden", "Datei nicht gefunden."},
                                           TextCase{"E/A-Fehler 13", "E/A-Fehler 13."},
                                           TextCase{"Schon zu Ende.", "Schon zu Ende."}, TextCase{"", ""},
                                           // "-" (45) and "!" (33) stand below "." (46), "/" (47) above it.
                                           TextCase{"Fax-", "Fax-"}, TextCase{"Halt!", "Halt!"},
                                           TextCase{"../faxe/", "../faxe/."}, TextCase{"Ende ", "Ende "},
                                           // Judged by the character, which may take several bytes.
                                           TextCase{"Zu viele geöffnete Dateien ö", "Zu viele geöffnete Dateien ö."},
                                           TextCase{"Fax \xF0\x9F\x93\xA0", "Fax \xF0\x9F\x93\xA0."}));

struct TitleCase {
    const char* FileName;
    const char* Title;
};

class ApplicationTitleTest : public ::testing::TestWithParam<TitleCase> { };

// The first character is kept, not raised: "faxe.tar.gz" gives "faxe", while "FaxWindow.tests" is
// cut to "FaxWindow" and becomes "Faxwindow".
TEST_P(ApplicationTitleTest, CutsAtTheFirstDotAndLowersAllButTheFirstCharacter)
{
    EXPECT_EQ(ApplicationTitle(QString::fromUtf8(GetParam().FileName)).toStdString(), GetParam().Title);
}

INSTANTIATE_TEST_SUITE_P(FileNames, ApplicationTitleTest,
                         ::testing::Values(TitleCase{"Faxe", "Faxe"}, TitleCase{"FAXE.EXE", "Faxe"},
                                           TitleCase{"faxe.tar.gz", "faxe"}, TitleCase{"FaxWindow.tests", "Faxwindow"},
                                           TitleCase{"ÄRGER", "Ärger"}, TitleCase{".hidden", ""}, TitleCase{"X", "X"}));

} // namespace
