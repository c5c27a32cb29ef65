/*
 * Loads the built library and drives it through its exported functions, as a host program does.
 * Loading fills the session that the test itself reads and returns a window handle, from which the
 * tests reach the screen to type, read and resize. Unloading closes the screen, offers to save and
 * releases what loading created, and the fixture repeats it after each test.
 */
#include "apps/host/loaded_library.hpp"
#include "module/CNmTovel.hpp"
#include "platform/library/session.hpp"
#include "tests/screens/fixture/overtime_company.hpp"
#include "tests/screens/fixture/user.hpp"

// Takes both the symbol to look up and its type from one name, so a changed signature in the
// header is followed here. It needs a variable called library in scope.
#define EXPORTED(name) library.function<decltype(name)>(#name)

namespace nomina {
namespace {

using testing::ElementsAre;

class Module : public OvertimeCompany {
protected:
    // The body runs before the members are destroyed, so the library is still loaded when its
    // function is called. Tests that have already unloaded come here too, so a repeated unload
    // must do no harm.
    ~Module() override { EXPORTED(ZOpUnLoadDll)(); }

    QWidget* load(const QString& parameters = {}, const QString& version = {}) {
        // The function returns a window handle; QWidget::find turns it into the widget, or null if
        // no widget has it.
        return QWidget::find(EXPORTED(ZOpLoadDll)(0, "tcp", "alias", "srv", "José", "clave", "1", parameters, version));
    }

    User user;
    LoadedLibrary library{MODULE_PATH};
    const Session& globals = session();
};

TEST_F(Module, ExportsExactlyItsTwelveNames) {
    // Sorting in the C locale puts capitals first whatever the machine's language, and xargs joins
    // the names into one line. An extra export fails the test as a lacking one does.
    EXPECT_EQ(outputOf("nm -D --defined-only -j " MODULE_PATH " | LC_ALL=C sort | xargs"),
              "CambiarAltura CambiarTamano CambiarTamanoW ZOpLoadDll ZOpLoadDllW ZOpUnLoadDll getServerGuidNet "
              "getServerGuidNetW getServerNameNet getServerNameNetW getServerPublicT getServerPublicTW\n");
}

TEST_F(Module, NamesItsServerWithoutBeingLoaded) {
    for (const auto& [plain, wide, expected] :
         {std::tuple{EXPORTED(getServerGuidNet), EXPORTED(getServerGuidNetW),
                     u"{AF483765-B3A8-4CD6-A9D0-7E3E4F28C145}"},
          {EXPORTED(getServerNameNet), EXPORTED(getServerNameNetW), u"ZNmTovelBD.ZNmTovel"},
          {EXPORTED(getServerPublicT), EXPORTED(getServerPublicTW), u"5c03e9b7a1d46f28"}}) {
        const char16_t* text = nullptr;
        // The wide form hands its text back through a pointer, the plain one returns it; both must
        // agree.
        wide(&text);
        EXPECT_EQ(std::u16string(text), expected);
        EXPECT_EQ(plain().toStdU16String(), expected);
    }
}

TEST_F(Module, LoadingFillsTheHostsOwnSessionAndRunsNoCondition) {
    // X becomes a parameter, the quoted phrase becomes the condition, and the version splits at
    // the semicolon. Had the condition been run, no row would match and MAX_HOEX would not show
    // 48.
    QWidget* screen = load(R"(X "AND 1 = 0")", "12.1;2020-05-01");
    EXPECT_THAT((std::vector{globals.gStProtocolo, globals.gStAliasCnx, globals.gStParSrv, globals.gStParUsu,
                             globals.gStParPas, globals.gStParEmp, globals.gStParHpv, globals.gStVersionCliente,
                             globals.gStFechaCliente, globals.gStServerName, globals.gStPublicKeyToken}),
                ElementsAre("tcp", "alias", "srv", "José", "clave", "1", "AND 1 = 0", "12.1", "2020-05-01",
                            "ZNmTovel.ZNmTovelDmr", "5c03e9b7a1d46f28"));
    EXPECT_NE(globals.DtmGnLibre, nullptr);
    screen->show();
    EXPECT_EQ(textOf(*screen, "MAX_HOEX"), "48");

    // A second load without an unload overwrites the session: null reads as empty text, and a
    // version without a semicolon clears the date. Blank parameters stay as the condition and
    // leave the earlier X in the list.
    EXPORTED(ZOpLoadDllW)(7, u"pipe", nullptr, u"srv", u"Ñ", u"", u"1", u"  ", u"12.2");
    EXPECT_THAT((std::vector{globals.gStProtocolo, globals.gStAliasCnx, globals.gStParUsu, globals.gStParHpv,
                             globals.gStVersionCliente, globals.gStFechaCliente}),
                ElementsAre("pipe", "", "Ñ", "  ", "12.2", ""));
    EXPECT_THAT(globals.gSlParams, ElementsAre("X"));
}

TEST_F(Module, AMissingServerShowsOnlyWhenTheScreenDoes) {
    server.reset();
    load()->show();
    EXPECT_THAT(user.messages(), ElementsAre("El servidor de aplicaciones ZNmTovel.ZNmTovelDmr no está disponible."));
}

TEST_F(Module, ResizesItsScreen) {
    EXPECT_THROW(EXPORTED(CambiarAltura)(1), Error);
    const QWidget* screen = load();
    EXPORTED(CambiarTamano)(900, 700);
    EXPORTED(CambiarAltura)(300);
    EXPECT_EQ(screen->size(), QSize(900, 300));
    EXPORTED(CambiarTamanoW)("800", "600");
    // The width 640 is valid, but the bad height must stop the call before either is applied, so
    // 800 by 600 remains.
    EXPECT_THROW(EXPORTED(CambiarTamanoW)("640", "4x"), ConversionError);
    EXPECT_EQ(screen->size(), QSize(800, 600));
}

TEST_F(Module, UnloadingOffersToSaveAndReleasesEverythingOnce) {
    // Cancelling must come first: it leaves calendar 1 stored, so typing 2 is again a change in
    // the second round. Either answer lets the unload finish, and the second unload asks nothing
    // more.
    for (const auto& [answer, calendar] : {std::pair{"Cancelar", 1}, {"Sí", 2}}) {
        typeInto(*load(), "COD_TIPC", "2");
        user.answers(answer);
        EXPORTED(ZOpUnLoadDll)();
        EXPORTED(ZOpUnLoadDll)();
        EXPECT_EQ(user.messages().size(), 1);
        EXPECT_THAT(stored("SELECT cod_tipc FROM nm_tovel"), ElementsAre(calendar));
        EXPECT_THAT(QApplication::allWidgets(), testing::IsEmpty());
        EXPECT_EQ(globals.DtmGnLibre, nullptr);
    }
}

} // namespace
} // namespace nomina
