// Registration: the checks in order, the boxes' typing rules, the request, the two ways in,
// the answers and the return to the form that opened it.
#include "account/Registration.h"
#include "account/frmDaftar.h"
#include "app/AccountWays.h"
#include "app/Catalogue.h"
#include "net/Connection.h"
#include "startup/PictureButton.h"
#include "startup/frmLogin.h"
#include "support/ClientHarness.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using Registration::Box;

namespace {

// Passes every check as it stands, so a case has to spoil only the boxes it is about. The empty
// e-mail is deliberate: that box is optional.
Registration::Fields validFields()
{
    return {"KELVIRA", "BUDI", "123", "BUDI", "0812345678", "", "abc123", "abc123", "BCA"};
}

} // namespace

struct RegistrationCase
{
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing. Their auto&
    // parameter is deduced as Fields& in the conversion, so a lambda with a capture would not
    // compile here.
    void (*change)(Registration::Fields&);
    const char* text; // empty: all checks pass
    Box focus;
};

class RegistrationChecks : public ::testing::TestWithParam<RegistrationCase>
{
};

TEST_P(RegistrationChecks, FirstFailingCheckWins)
{
    const RegistrationCase& c = GetParam();
    Registration::Fields f = validFields();
    c.change(f);
    // The checks see normalised values, as the request does. That is why a holder of three blanks
    // counts as empty and why "abc123" and "ABC123" count as equal.
    const auto failure = Registration::check(Registration::normalised(f));
    if (*c.text == '\0') {
        EXPECT_FALSE(failure) << c.what;
        return;
    }
    ASSERT_TRUE(failure) << c.what;
    EXPECT_EQ(failure->text, c.text) << c.what;
    EXPECT_EQ(failure->focus, c.focus) << c.what;
}

// Most cases spoil two boxes, the one expected and one that is checked later, so the text proves
// the order and not just the rule: "account" also empties the nick. For the mobile number blanks
// count towards the length: "081234567" has nine characters and fails, while "0812 34 56" has ten
// and passes. The password keeps its blanks too, since "12345 " reaches the minimum of six only
// with the last one.
INSTANTIATE_TEST_SUITE_P(
    InOrder, RegistrationChecks,
    ::testing::Values(
        RegistrationCase{"all empty", [](auto& f) { f = {}; }, "Kode Sponsor harus diisi", Box::Sponsor},
        RegistrationCase{"holder blanks only",
                         [](auto& f) {
                             f.holder = "   ";
                             f.account = "";
                         },
                         "Nama rekening harus diisi", Box::Holder},
        RegistrationCase{"account",
                         [](auto& f) {
                             f.account = "";
                             f.nick = "";
                         },
                         "Nomor rekening harus diisi", Box::Account},
        RegistrationCase{"nick",
                         [](auto& f) {
                             f.nick = "  ";
                             f.mobile = "";
                         },
                         "Nickname harus diisi", Box::Nick},
        RegistrationCase{"mobile",
                         [](auto& f) {
                             f.mobile = "";
                             f.password = "";
                         },
                         "Nomor handphone harus diisi", Box::Mobile},
        RegistrationCase{"password",
                         [](auto& f) {
                             f.password = "";
                             f.repeat = "";
                         },
                         "Password harus diisi", Box::Password},
        // An empty repeat comes before the mobile number's format.
        RegistrationCase{"repeat",
                         [](auto& f) {
                             f.repeat = "";
                             f.mobile = "9";
                         },
                         "Ulangan password harus diisi", Box::Repeat},
        // A ";" is refused by the box's name, after the empty boxes and
        // before the formats.
        RegistrationCase{"semicolon in the e-mail",
                         [](auto& f) {
                             f.email = "budi@x.id;BNI";
                             f.mobile = "9";
                         },
                         "Email tidak boleh memuat tanda ;", Box::Email},
        RegistrationCase{"semicolon in the holder",
                         [](auto& f) {
                             // Both boxes hold a ";" here, and the holder is the one named, so the
                             // search for it goes through the holder before the e-mail.
                             f.holder = "BUDI;X";
                             f.email = ";";
                         },
                         "Nama rekening tidak boleh memuat tanda ;", Box::Holder},
        RegistrationCase{"semicolon in the password", [](auto& f) { f.password = f.repeat = "abc;123"; },
                         "Password tidak boleh memuat tanda ;", Box::Password},
        RegistrationCase{"semicolon after an empty box",
                         [](auto& f) {
                             f.email = ";";
                             f.repeat = "";
                         },
                         "Ulangan password harus diisi", Box::Repeat},
        RegistrationCase{"mobile not from 0", [](auto& f) { f.mobile = "8123456789"; },
                         "Nomor handphone salah", Box::Mobile},
        RegistrationCase{"mobile from a blank", [](auto& f) { f.mobile = " 812345678"; },
                         "Nomor handphone salah", Box::Mobile},
        RegistrationCase{"mobile short", [](auto& f) { f.mobile = "081234567"; }, "Nomor handphone salah",
                         Box::Mobile},
        RegistrationCase{"mobile with inner blanks", [](auto& f) { f.mobile = "0812 34 56"; }, "",
                         Box::Sponsor},
        // Five characters: short even when the repeat differs.
        RegistrationCase{"short",
                         [](auto& f) {
                             f.password = "abc12";
                             f.repeat = "x";
                         },
                         "Panjang password minimal 6 karakter", Box::Password},
        RegistrationCase{"repeat differs", [](auto& f) { f.repeat = "abc124"; },
                         "Ulangan password tidak sama", Box::Repeat},
        // Capitals are lowered before the comparison.
        RegistrationCase{"case only", [](auto& f) { f.repeat = "ABC123"; }, "", Box::Sponsor},
        RegistrationCase{"letters only", [](auto& f) { f.password = f.repeat = "abcdef"; },
                         "Password harus kombinasi huruf dan angka", Box::Password},
        RegistrationCase{"digits only", [](auto& f) { f.password = f.repeat = "123456"; },
                         "Password harus kombinasi huruf dan angka", Box::Password},
        RegistrationCase{"blank counts as a non-digit", [](auto& f) { f.password = f.repeat = "12345 "; }, "",
                         Box::Sponsor}));

// The fields go out in an order of their own: nick, mobile, account, holder, password, sponsor,
// e-mail, bank, and last a word that comes from no box. Trimming takes the outer blanks only, so "
// BUDI 7 " becomes "BUDI 7".
TEST(RegistrationRequest, NineFieldsWithTrimmedNamesAndLowerCasePassword)
{
    Registration::Fields f = validFields();
    f.nick = "  BUDI 7 ";
    f.holder = " BUDI S ";
    f.password = f.repeat = "AbC123";
    // Request joins the values as they are. Keeping ";" out of them is the work of check, which
    // this test does not call, so the e-mail appears unchanged in the result.
    f.email = "a;b@x";
    f.bank = "MANDIRI";
    EXPECT_EQ(Registration::Request(Registration::normalised(f)),
              "rb:BUDI 7;0812345678;123;BUDI S;abc123;KELVIRA;a;b@x;MANDIRI;tikus");
}

class RegistrationWindow : public ::testing::Test
{
  protected:
    ClientHarness h;
    QWidget login; // stands in for the login form
    QLineEdit* loginUser = nullptr;
    frmDaftar* form = nullptr;

    void SetUp() override
    {
        loginUser = new QLineEdit(&login);
        loginUser->setObjectName("txtUserName");
        login.show();
        login.setEnabled(false);
        form = frmDaftar::openWindow(h.ctx, h.ctx, &login);
    }

    // Types instead of calling setText, so the text passes through the boxes' own rules: "budi s"
    // ends up as "BUDI S". The blanks around the nick and the capital in the first password are
    // left for normalisation to remove. Sponsor and bank keep their preset values and the e-mail
    // stays empty.
    void fill()
    {
        QTest::keyClicks(form->txtNamaRek, "budi s");
        QTest::keyClicks(form->txtNoRek, "0123");
        QTest::keyClicks(form->txtNick, " budi7 ");
        QTest::keyClicks(form->txtHP, "0812345678");
        QTest::keyClicks(form->txtPass1, "Abc123");
        QTest::keyClicks(form->txtPass2, "abc123");
    }
};

TEST_F(RegistrationWindow, BoxesKeepToTheirRulesTypedOrPasted)
{
    EXPECT_EQ(form->windowTitle(), "Register");
    EXPECT_EQ(form->cbBank->currentText(), "BCA");
    EXPECT_EQ(form->cbBank->count(), 3);
    EXPECT_EQ(form->txtSponsor->text(), Registration::DefaultSponsor);
    struct Case
    {
        QLineEdit* box;
        const char* typed;
        const char* shown;
    };
    // Names are turned to capitals while typing, but the password box shows "aB 1" with its case
    // kept; lowering it is left to normalisation. Each box must be empty before its row runs,
    // since the whole text is compared.
    const Case cases[] = {
        {form->txtNamaRek, "ab c/1;", "AB C/"},    {form->txtNoRek, "12a 3", "123"},
        {form->txtNick, "ab 1_;", "AB 1"},         {form->txtHP, "08 1x", "08 1"},
        {form->txtEmail, "a;b@c.d\"", "ab@c.d\""}, {form->txtPass1, "aB 1_;", "aB 1"},
    };
    for (const Case& c : cases) {
        QTest::keyClicks(c.box, c.typed);
        EXPECT_EQ(c.box->text().toStdString(), c.shown) << c.box->objectName().toStdString();
    }
    // insert() adds at the cursor, so the "AB 1" left by the loop has to go first; otherwise a
    // refused paste could not be told from an empty box.
    form->txtNick->clear();
    form->txtNick->insert("ani;"); // a paste with a refused character is refused whole
    EXPECT_EQ(form->txtNick->text(), "");
    form->txtNick->insert("ani 2");
    EXPECT_EQ(form->txtNick->text(), "ANI 2");
    // A ";" would split the request's fields: the e-mail box refuses it pasted as well.
    form->txtEmail->clear();
    form->txtEmail->insert("a@b.c;BNI");
    EXPECT_EQ(form->txtEmail->text(), "");
}

TEST_F(RegistrationWindow, EnterWalksTheBoxesToOkWithoutSubmitting)
{
    // The order in which Enter moves on, which is not the order of the fields in the request. A
    // box added to the form needs its place here as well.
    QLineEdit* const chain[] = {form->txtNamaRek, form->txtNoRek, form->txtNick, form->txtHP,
                                form->txtEmail,   form->txtPass1, form->txtPass2};
    for (size_t i = 0; i < std::size(chain); ++i) {
        QTest::keyClick(chain[i], Qt::Key_Return);
        // The two branches have different pointer types, and neither converts to the other.
        // Casting one to QWidget* gives the expression a common type.
        QWidget* next = i + 1 < std::size(chain) ? static_cast<QWidget*>(chain[i + 1]) : form->cmdOk;
        EXPECT_EQ(form->focusWidget(), next) << i;
    }
    // Enter in the last box only moves to OK. Had it submitted, the empty holder would have raised
    // a message box, so an empty list proves that no submit took place.
    EXPECT_TRUE(h.boxes.empty());
}

TEST_F(RegistrationWindow, RegisteredFromLoginClosesConnectionAndReturnsToLogin)
{
    // The rule must be in place before the click, because the request is answered as soon as the
    // server receives it.
    h.server.respond("rb:", {"rb:9;Selamat datang <b>BUDI7</b>"});
    fill();
    form->cmdOk_Click();
    // Nothing was connected beforehand, so the form opens a connection for this request and the
    // mode stays set until the answer. FriendRegistration below shows the opposite case.
    EXPECT_TRUE(h.ctx.g.RegistrationMode);
    EXPECT_FALSE(form->cmdOk->isEnabled());
    EXPECT_FALSE(form->lblWait->isHidden());
    // A successful registration closes the window and may delete it during the wait. QPointer then
    // reads as null, so the condition stays valid either way.
    QPointer<frmDaftar> watched = form;
    ASSERT_TRUE(ClientHarness::waitFor([&] { return !watched || !watched->isVisible(); }));
    EXPECT_EQ(h.server.received(),
              std::vector<std::string>{"rb:BUDI7;0812345678;0123;BUDI S;abc123;KELVIRA;;BCA;tikus"});
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, "Selamat datang <b>BUDI7</b>");
    EXPECT_EQ(h.boxes[0].style, 64);
    // The connection served this one request and must be gone, and the mode with it, before the
    // user is back at the login form.
    EXPECT_NE(h.ctx.temp().Winsock1.state(), platform::SocketControl::State::Connected);
    EXPECT_FALSE(h.ctx.g.RegistrationMode);
    EXPECT_TRUE(login.isEnabled());
    EXPECT_EQ(login.focusWidget(), loginUser);
}

struct Refusal
{
    const char* code;
    const char* focus; // the box with the focus after the box; null: not moved
};

// Takes the window and its helpers from the fixture and adds only the parameter.
// WithParamInterface is used because the fixture already derives from ::testing::Test, which
// TestWithParam would bring in a second time.
class RegistrationRefused : public RegistrationWindow, public ::testing::WithParamInterface<Refusal>
{
};

TEST_P(RegistrationRefused, RestoresTheFormWithFocusOnTheFieldConcerned)
{
    h.server.respond("rb:", {std::string("rb:") + GetParam().code + ";Ditolak"});
    fill();
    // Puts the focus on a known control that is neither of the boxes named by the codes, so
    // finding it on one of them afterwards is the effect of the answer.
    form->cmdOk->setFocus();
    form->cmdOk_Click();
    // The click disables the button, so seeing it enabled again marks the point at which the
    // refusal has been handled and the form can be examined.
    ASSERT_TRUE(ClientHarness::waitFor([&] { return form->cmdOk->isEnabled(); }));
    EXPECT_TRUE(form->Frame1->isEnabled());
    EXPECT_TRUE(form->lblWait->isHidden());
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, "Ditolak");
    EXPECT_EQ(h.boxes[0].style, 16);
    EXPECT_EQ(h.boxes[0].title, "Error");
    const std::string focus = form->focusWidget()->objectName().toStdString();
    if (GetParam().focus)
        EXPECT_EQ(focus, GetParam().focus);
    else // left where it was: on neither box named by the other codes
        EXPECT_TRUE(focus != "txtNick" && focus != "txtNoRek") << focus;
    EXPECT_TRUE(form->isVisible());
}

// Code 1 leads to the nick and code 2 to the account number. Code 5 stands for a refusal tied to
// no box, where the message is shown and the focus is not sent to either of them.
INSTANTIATE_TEST_SUITE_P(Codes, RegistrationRefused,
                         ::testing::Values(Refusal{"1", "txtNick"}, Refusal{"2", "txtNoRek"},
                                           Refusal{"5", nullptr}));

TEST_F(RegistrationWindow, NoServerReachableRestoresTheForm)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // Read while the server still listens, since close() resets the number. After the close nobody
    // accepts on this port and the connection attempt fails.
    h.ctx.g.ServerPort = closed.serverPort();
    closed.close();
    fill();
    form->cmdOk_Click();
    ASSERT_TRUE(ClientHarness::waitFor([&] { return form->cmdOk->isEnabled(); }));
    ASSERT_EQ(h.boxes.size(), 1u);
    EXPECT_EQ(h.boxes[0].text, "Tidak dapat terkoneksi, silakan periksa koneksi internet Anda");
    EXPECT_TRUE(form->Frame1->isEnabled());
    EXPECT_TRUE(form->lblWait->isHidden());
    // Unlike the reset window, which closes in this case, the form stays open with its contents,
    // and the focus on OK allows another try at once.
    EXPECT_EQ(form->focusWidget(), form->cmdOk);
}

TEST(FriendRegistration, OperatorIsTheSponsorAndClosingEnablesTheTable)
{
    ClientHarness h;
    // Connects first, as a player at the table would be. This open connection is what makes the
    // request below go out without RegistrationMode.
    ASSERT_TRUE(h.connect());
    QMainWindow table; // stands in for frmPlay
    table.show();
    h.ctx.tableWindow = &table;
    frmDaftar* form = frmDaftar::openForFriend(h.ctx, h.ctx, &table);
    EXPECT_FALSE(table.isEnabled());
    EXPECT_EQ(form->windowTitle(), "Register Teman");
    EXPECT_EQ(form->txtSponsor->text(), "OPERATOR");
    // The sponsor cannot be edited here, and the same name has to come back as the sixth field of
    // the request.
    EXPECT_FALSE(form->txtSponsor->isEnabled());

    h.server.respond("rb:", {"rb:9;OK"});
    QTest::keyClicks(form->txtNamaRek, "ani");
    QTest::keyClicks(form->txtNoRek, "1");
    QTest::keyClicks(form->txtNick, "ani");
    QTest::keyClicks(form->txtHP, "0812345678");
    QTest::keyClicks(form->txtPass1, "abc123");
    QTest::keyClicks(form->txtPass2, "abc123");
    form->cmdOk_Click();
    EXPECT_FALSE(h.ctx.g.RegistrationMode); // over the open connection
    // The table is enabled again only when the registration window closes, so this waits for the
    // whole way through answer, message box and closing.
    ASSERT_TRUE(ClientHarness::waitFor([&] { return table.isEnabled(); }));
    // Compares only the last message, because this connection was already in use before the
    // registration and may have carried others.
    EXPECT_EQ(h.server.received().back(), "rb:ANI;0812345678;1;ANI;abc123;OPERATOR;;BCA;tikus");
    // The answer must leave this connection open, since it belongs to the table and not to the
    // registration. Closing it as after a registration from login would cut the player off.
    EXPECT_EQ(h.ctx.temp().Winsock1.state(), platform::SocketControl::State::Connected);
}

TEST(RegistrationFromLogin, DaftarOpensItOwnedByTheDisabledLoginForm)
{
    QTemporaryDir lockDir;
    ClientHarness h;
    auto* login = new frmLogin(h.ctx, {});
    h.ctx.adoptWindow(login);
    // Set before Form_Load runs, so that the form works with a lock file in the test's own folder
    // and not with one shared with other runs.
    login->instanceLockPath = lockDir.filePath(QStringLiteral("kelvira.lock"));
    app::wireLoginForm(h.ctx, *login);
    login->Form_Load();
    login->show();

    emit login->pbDaftar->clicked();
    frmDaftar* form = frmDaftar::of(h.ctx);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(login->isEnabled());
    // Being a child of the login form ties the window to it: Qt deletes children together with
    // their parent.
    EXPECT_EQ(form->parentWidget(), login);
    emit form->Command1->clicked();
    EXPECT_TRUE(login->isEnabled());
    // Checked without flushing deferred deletions, so the lookup has to stop returning the window
    // as soon as it is closed, even if the object still waits to be deleted.
    EXPECT_EQ(frmDaftar::of(h.ctx), nullptr);
}
