/*
 * Checks the number and German text an EInOutError carries, built either from a code directly or
 * from an errno value and a path. Codes without a text of their own fall back to "E/A-Fehler" and
 * the number. FromErrno translates some system errors to such codes and passes others through
 * unchanged.
 */
#include "EInOutError.h"
#include "TestSupport.h"

#include <cerrno>

namespace {

TEST(EInOutError, CarriesNumberAndGermanMessage)
{
    const std::pair<std::int32_t, const char*> table[] = {
        {2, "Datei nicht gefunden"},
        {3, "Ungültiger Dateiname"},
        {4, "Zu viele geöffnete Dateien"},
        {5, "Dateizugriff verweigert"},
        {100, "Versuch hinter dem Dateiende zu lesen"},
        {101, "Zu wenig Speicherplatz"},
        {106, "Ungültige numerische Eingabe"},
        {32, "E/A-Fehler 32"},
        {-7, "E/A-Fehler -7"},
    };
    for (const auto& [code, message] : table) {
        const EInOutError error(code);
        EXPECT_EQ(error.Code(), code);
        EXPECT_STREQ(error.what(), message);
    }
}

class FromErrno : public WorkingFolder { };

TEST_F(FromErrno, MapsLinuxErrorsAsAUserExpects)
{
    struct Case {
        int osError;
        const char* path;
        std::int32_t code;
        const char* message;
    };
    // ENOENT depends on the path: 2 if its folder exists or none is named, 3 if the folder is
    // missing. EIO is 5 on Linux, the same number as denied access, yet must keep the generic
    // text, so the message cannot be derived from Code() alone.
    const Case cases[] = {
        {ENOENT, "../faxe/crypt1_fax.pbm", 2, "Datei nicht gefunden"},
        {ENOENT, "plain_name.pbm", 2, "Datei nicht gefunden"},
        {ENOENT, "../missing/crypt1_fax.pbm", 3, "Ungültiger Dateiname"},
        {ENOTDIR, "../faxe/x/y.pbm", 3, "Ungültiger Dateiname"},
        {EMFILE, "a", 4, "Zu viele geöffnete Dateien"},
        {ENFILE, "a", 4, "Zu viele geöffnete Dateien"},
        {EACCES, "a", 5, "Dateizugriff verweigert"},
        {EPERM, "a", 5, "Dateizugriff verweigert"},
        {EROFS, "a", 5, "Dateizugriff verweigert"},
        {ENOSPC, "a", ENOSPC, "E/A-Fehler 28"},
        {EIO, "a", EIO, "E/A-Fehler 5"},
        {EISDIR, "a", EISDIR, "E/A-Fehler 21"},
    };
    for (const Case& c : cases) {
        const EInOutError error = EInOutError::FromErrno(c.osError, c.path);
        EXPECT_EQ(error.Code(), c.code) << c.osError << " " << c.path;
        EXPECT_STREQ(error.what(), c.message) << c.osError << " " << c.path;
    }
}

} // namespace
