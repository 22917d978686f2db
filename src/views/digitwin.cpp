/*
 * Turns puck key presses into virtual calls on the window, converts points between tablet and
 * world through a 4x4 registration, and edits the number text that puck digits are typed into.
 * SetupDigitizer stores the context handle that enabling, disabling and the destructor work on;
 * while that handle is 0 they do nothing. PuckButton passes positions on as raw tablet
 * coordinates, so a handler that needs world points has to call TabletToWorld itself. The text
 * functions at the end use no window state.
 */
#include "views/digitwin.h"

#include <QCursor>
#include <QWidget>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "kxcad/kxgeom3d.h"
#include "platform/core/messagebox.h"
#include "platform/core/module.h"
#include "platform/core/profile.h"

namespace vek {

namespace {

// Set after the first failure to open a context: no further box until the program ends.
int16 s_bDigitizerReported = 0;
constexpr int kDigitizerNotConnected = 25015;

// The point is copied out before anything is written, so point and result may be the same object.
// The result is narrowed to float32 only after the transform.
void Transform(const double m[4][4], const FPoint& point, FPoint& result) {
    KX_MATRIX_3D matrix;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) matrix.m[r][c] = m[r][c];
    const KX_PNT_3D p{point.x_.Value(), point.y_.Value(), point.z_.Value()};
    KX_PNT_3D out;
    KX_TRANSFORMPNT3D(&matrix, &p, &out);
    result.x_.SetValue(static_cast<float32>(out.x));
    result.y_.SetValue(static_cast<float32>(out.y));
    result.z_.SetValue(static_cast<float32>(out.z));
}

// Gauss-Jordan with partial pivoting; false for a singular matrix.
bool Invert(const double in[4][4], double out[4][4]) {
    // Each row holds the input row on the left and the identity row on the right. The row steps
    // that turn the left half into the identity turn the right half into the inverse.
    double a[4][8];
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 8; ++c) a[r][c] = c < 4 ? in[r][c] : (c - 4 == r ? 1.0 : 0.0);
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
        // The largest candidate of the column is tested, so passing rules out a division by zero
        // below. The limit is absolute, not relative to the matrix, and a false return leaves out
        // unwritten.
        if (std::fabs(a[pivot][col]) < 1e-12) return false;
        std::swap(a[pivot], a[col]);
        const double d = a[col][col];
        for (double& v : a[col]) v /= d;
        for (int r = 0; r < 4; ++r) {
            if (r == col) continue;
            const double f = a[r][col];
            for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
        }
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) out[r][c] = a[r][c + 4];
    return true;
}

}  // namespace

FDigitizerWindow::FDigitizerWindow(TWindow* host) : host_(host) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m_registration[r][c] = r == c ? 1.0 : 0.0;
}

FDigitizerWindow::~FDigitizerWindow() {
    if (m_hContext) TabletClose(m_hContext);
}

namespace {
void SetHostCursor(TWindow* host, TCursorId cursor, bool centre) {
    if (!host) return;
    host->SetCursor(cursor);
    QWidget* w = host->GetHandle();
    if (!centre || !w) return;
    // QCursor::setPos takes screen coordinates, hence the global rectangle. QRect::right() is left
    // + width - 1, so a window 200 wide at 100 gets x = (100 + 299) / 2 = 199.
    const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
    QCursor::setPos((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2);
}
}  // namespace

void FDigitizerWindow::SetDigitizingCursor(bool centre) {
    SetHostCursor(host_, TCursorId::Digitizing, centre);
}

void FDigitizerWindow::SetInputCursor(bool centre) {
    SetHostCursor(host_, TCursorId::Input, centre);
}

void FDigitizerWindow::PuckButton(uint16 key, int32 x, int32 y) {
    using Handler = void (FDigitizerWindow::*)(int32, int32);
    // The key is the index, so the order of the entries matters. Pointers to virtual methods call
    // the override of the derived window.
    static constexpr Handler kHandlers[16] = {
        &FDigitizerWindow::PuckButton0,  &FDigitizerWindow::PuckButton1,
        &FDigitizerWindow::PuckButton2,  &FDigitizerWindow::PuckButton3,
        &FDigitizerWindow::PuckButton4,  &FDigitizerWindow::PuckButton5,
        &FDigitizerWindow::PuckButton6,  &FDigitizerWindow::PuckButton7,
        &FDigitizerWindow::PuckButton8,  &FDigitizerWindow::PuckButton9,
        &FDigitizerWindow::PuckButton10, &FDigitizerWindow::PuckButton11,
        &FDigitizerWindow::PuckButton12, &FDigitizerWindow::PuckButton13,
        &FDigitizerWindow::PuckButton14, &FDigitizerWindow::PuckButton15};
    if (key < 16) (this->*kHandlers[key])(x, y);
}

void FDigitizerWindow::SetupDigitizer() {
    m_hContext = OpenContext();
    if (m_hContext) TabletEnable(m_hContext, false);
    m_bTabletEnabled = 0;
}

TTabletContext FDigitizerWindow::OpenContext() {
    TTabletContextRecord record;
    const char* failure = nullptr;
    TTabletContext context = 0;
    if (!TabletInfo(record)) {
        failure = "Digitizer Info Error";
    } else {
        record.name = "VEK Digitizing";
        record.options |= kTabletMessages;
        record.packetData = kTabletPacketButtonsXY;
        record.packetMode = kTabletButtonChanges;
        context = TabletOpen(this, record, true);
        if (!context) failure = "Digitizer Open Error";
    }
    if (!failure) return context;
    // The flag below is set even when no box was shown. Switching VEKDEBUG on after the first
    // failure therefore shows nothing until the program starts again.
    if (!s_bDigitizerReported && GetPrivateProfileInt("VEK", "VEKDEBUG", 0, "vek.ini") != 0) {
        const std::string* text = ApplicationModule().FindString(kDigitizerNotConnected);
        MessageBox(host_, text ? *text : "", failure, MB_OK);
    }
    s_bDigitizerReported = 1;
    return 0;
}

void FDigitizerWindow::EnableTablet() {
    if (!m_hContext) return;
    TabletEnable(m_hContext, true);
    TabletOverlap(m_hContext, true);
    m_bTabletEnabled = 1;
}

void FDigitizerWindow::DisableTablet() {
    if (!m_hContext) return;
    TabletEnable(m_hContext, false);
    TabletOverlap(m_hContext, false);
    m_bTabletEnabled = 0;
}

void FDigitizerWindow::SetRegistration(const double matrix[4][4]) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) m_registration[r][c] = matrix[r][c];
}

void FDigitizerWindow::TabletToWorld(const FPoint& point, FPoint& result) const {
    Transform(m_registration, point, result);
}

void FDigitizerWindow::TabletToWorld(int32 x, int32 y, FPoint& result) const {
    FPoint tablet;
    tablet.x_.SetValue(static_cast<float32>(x));
    tablet.y_.SetValue(static_cast<float32>(y));
    TabletToWorld(tablet, result);
}

// The inverse is worked out anew on each call, so there is no stored copy to keep in step with
// SetRegistration.
void FDigitizerWindow::WorldToTablet(const FPoint& point, FPoint& result) const {
    double inverse[4][4];
    if (!Invert(m_registration, inverse))
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) inverse[r][c] = r == c ? 1.0 : 0.0;
    Transform(inverse, point, result);
}

namespace {
// A number with at least one digit, a point and two decimals, without its sign.
bool TwoDecimalShape(const std::string& digits) {
    const std::size_t n = digits.size();
    // The length test comes first: it keeps n - 3 from wrapping below zero. The shortest match is
    // a text like 0.00.
    if (n < 4 || digits[n - 3] != '.') return false;
    for (std::size_t i = 0; i < n; ++i)
        if (i != n - 3 && !std::isdigit(static_cast<unsigned char>(digits[i]))) return false;
    return true;
}

// Splits a sign off and brings a hand-typed number into the two-decimal shape.
std::string Magnitude(const std::string& text, bool& negative) {
    // Text such as -5 lacks the shape and goes through strtod, which gives 5.00 with negative set;
    // text that is no number gives 0.00.
    negative = !text.empty() && text[0] == '-';
    std::string digits = negative ? text.substr(1) : text;
    if (TwoDecimalShape(digits)) return digits;
    char formatted[64];
    std::snprintf(formatted, sizeof formatted, "%.2f",
                  std::fabs(std::strtod(text.c_str(), nullptr)));
    return formatted;
}

// A minus is dropped when only zeros are left, so -0.00 never reaches the edit text.
std::string WithSign(const std::string& digits, bool negative) {
    const bool zero = digits.find_first_not_of("0.") == std::string::npos;
    return negative && !zero ? "-" + digits : digits;
}
}  // namespace

void AppendPuckDigit(std::string& text, char digit) {
    if (text.size() < 3) return;
    bool negative = false;
    std::string digits = Magnitude(text, negative);
    const std::size_t n = digits.size();
    // The first decimal moves left before the point overwrites it. With 0.05 and 7 the text goes
    // 0.05, 00.5, 00.57, and the leading zero is then stripped to give 0.57; the last digit before
    // the point stays even when it is zero.
    digits[n - 3] = digits[n - 2];
    digits[n - 2] = '.';
    digits += digit;
    while (digits.size() > 1 && digits[1] != '.' && digits[0] == '0') digits.erase(0, 1);
    text = WithSign(digits, negative);
}

void PuckBackspaceText(std::string& text, double value) {
    if (std::fabs(value) <= 1e-7) return;
    if (text.size() < 4) return;
    bool negative = false;
    std::string digits = Magnitude(text, negative);
    const std::size_t n = digits.size();
    // n is still the length before the pop. From 0.05 the steps give 0.0, then .00, then 0.00 once
    // the zero is put back in front; -0.05 also ends as 0.00, without its sign.
    digits.pop_back();
    digits[n - 3] = digits[n - 4];
    digits[n - 4] = '.';
    if (n == 4) digits.insert(0, "0");
    text = WithSign(digits, negative);
}

}  // namespace vek
