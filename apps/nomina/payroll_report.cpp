#include "apps/nomina/payroll_report.hpp"

#include "platform/core/format_settings.hpp"
#include "platform/core/text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <ostream>
#include <span>

namespace nomina {
namespace {

using Outcome = ContractResult::Outcome;

constexpr char earning = 'I';
constexpr char deduction = 'E';
constexpr std::size_t nameWidth = 30;
constexpr std::size_t contractsPerUpdate = 50;

/// The cents of a rounded amount, in figures with the point before the last two. An amount rounded to cents lies
/// so near a whole number of cents that, below this bound, multiplying by 100 lands on it exactly.
std::string centsText(Extended rounded) {
    constexpr Extended exactBelow = 1e15L;
    const Extended magnitude = std::abs(rounded);
    if (!(magnitude < exactBelow))
        return fmt::format("{:.2f}", magnitude);
    const long long cents = std::llround(magnitude * 100);
    std::string text = std::to_string(cents / 100);
    const auto fraction = static_cast<char>(cents % 100);
    text += '.';
    text += static_cast<char>('0' + fraction / 10);
    text += static_cast<char>('0' + fraction % 10);
    return text;
}

/// As in Colombia: 1.234.567,89. Whole amounts show no cents.
std::string pesos(Extended value) {
    const Extended rounded = RedondearFloat(value, -2);
    std::string text = centsText(rounded);
    std::size_t mark = text.size() - 3;
    text[mark] = ',';
    if (text.ends_with(",00"))
        text.resize(mark);
    for (; mark > 3; mark -= 3)
        text.insert(mark - 3, 1, '.');
    return rounded < 0 ? '-' + text : text;
}

/// A column of the table: its text, its width and the side it keeps to.
struct Cell {
    std::string_view text;
    std::size_t width;
    bool isRightAligned;
};

/// The columns that a text takes where each character below U+1100 takes one, as fmt counts them; nothing for a
/// text with a character from U+0800 on, which fmt is left to measure.
std::optional<std::size_t> narrowWidth(std::string_view text) {
    constexpr unsigned char firstOfThreeBytes = 0xE0;
    std::size_t columns = 0;
    for (const char byte : text) {
        const auto value = static_cast<unsigned char>(byte);
        if (value >= firstOfThreeBytes)
            return std::nullopt;
        columns += (value & 0xC0U) == 0x80U ? 0 : 1; // a byte that continues a character
    }
    return columns;
}

/// The cells side by side, each padded to its width, or nothing when one needs fmt's measure.
std::optional<std::string> joinedCells(std::span<const Cell> cells, std::span<const std::string_view> gaps) {
    std::string row;
    for (std::size_t position = 0; position < cells.size(); ++position) {
        const Cell& cell = cells[position];
        const std::optional<std::size_t> width = narrowWidth(cell.text);
        if (!width)
            return std::nullopt;
        const std::size_t padding = cell.width > *width ? cell.width - *width : 0;
        row += gaps[position];
        if (cell.isRightAligned)
            row.append(padding, ' ');
        row += cell.text;
        if (!cell.isRightAligned)
            row.append(padding, ' ');
    }
    return row;
}

/// The contract number and the names come from the data, and so are shown escaped, in columns that stay aligned.
std::string tableRow(std::string_view code, std::string_view detail, std::string_view name, std::string_view earned,
                     std::string_view deducted, std::string_view net) {
    constexpr std::size_t codeWidth = 13;
    constexpr std::size_t detailWidth = 12;
    constexpr std::size_t amountWidth = 16;
    const std::string shownDetail = printable(detail);
    const std::string shownName = printable(name);
    const std::string_view cutName = leftmost(shownName, nameWidth);
    const std::array cells{Cell{code, codeWidth, true},       Cell{shownDetail, detailWidth, false},
                           Cell{cutName, nameWidth, false},   Cell{earned, amountWidth, true},
                           Cell{deducted, amountWidth, true}, Cell{net, amountWidth, true}};
    constexpr std::array<std::string_view, std::tuple_size_v<decltype(cells)>> gaps{"", "  ", "  ", " ", " ", " "};
    std::optional<std::string> joined = joinedCells(cells, gaps);
    std::string row = joined ? std::move(*joined)
                             : fmt::format("{:>13}  {:<12}  {:<{}} {:>16} {:>16} {:>16}", code, shownDetail, cutName,
                                           nameWidth, earned, deducted, net);
    row.erase(row.find_last_not_of(' ') + 1);
    row += '\n';
    return row;
}

std::string totalsRow(std::string_view code, std::string_view detail, std::string_view name, Extended earned,
                      Extended deducted) {
    return tableRow(code, detail, name, pesos(earned), pesos(deducted), pesos(earned - deducted));
}

/// A concept of a third kind, such as a provision, is neither paid nor deducted: it shows in brackets.
std::string conceptRow(const PayLine& line) {
    const std::string value = pesos(line.amount.value);
    const std::string code = std::to_string(line.conceptCode);
    const std::string quantity = line.amount.quantity == 0 ? "" : "× " + pesos(line.amount.quantity);
    if (line.kind == deduction)
        return tableRow(code, quantity, line.name, "", value, "");
    return tableRow(code, quantity, line.name, line.kind == earning ? value : '(' + value + ')', "", "");
}

Extended sumOfKind(const std::vector<PayLine>& lines, char kind) {
    Extended sum = 0;
    for (const PayLine& line : lines)
        sum += line.kind == kind ? RedondearFloat(line.amount.value, -2) : 0;
    return sum;
}

} // namespace

PayrollReport::PayrollReport(const Console& console, const PayrollRequest& request, const PayrollRun& run)
    : console_(console), simulated_(request.simulate),
      itemised_(run.contracts().front().key.employee == run.contracts().back().key.employee), filing_(run.filing()),
      contracts_(run.contracts().size()) {
    console_.out << fmt::format("{}\nNómina {} del {} al {}, pagada el {}\n\n", printable(run.companyName()),
                                static_cast<char>(request.type), formatDate(request.period.from),
                                formatDate(request.period.to), formatDate(request.payment))
                 << tableRow("Empleado", "Contrato", "Nombre", "Devengado", "Deducido", "Neto");
    if (!DateRange{request.period.from, request.liquidation}.contains(request.payment))
        log_.emplace_back(
            "Aviso: las filas se acumulan en la fecha de pago, que no está entre el comienzo del periodo y "
            "la liquidación; las bases que terminan en la liquidación no las incluyen.");
}

void PayrollReport::add(const ContractResult& result) {
    switch (result.outcome) {
    case Outcome::liquidated: ++liquidated_; break;
    case Outcome::skipped: ++skipped_; break;
    case Outcome::failed: ++failed_; break;
    }
    if (result.outcome != Outcome::skipped)
        printContract(result);
    for (const std::string& message : result.log)
        log_.push_back(fmt::format("Empleado {}, contrato {}: {}", result.key.employee, printable(result.key.contract),
                                   onOneLine(message)));
    if ((liquidated_ + skipped_ + failed_) % contractsPerUpdate == 0)
        showProgress();
}

void PayrollReport::printContract(const ContractResult& result) {
    const std::string employee = std::to_string(result.key.employee);
    if (result.outcome == Outcome::failed) {
        pending_ += tableRow(employee, result.key.contract, result.employeeName, "", "", "con error");
        return;
    }
    const Extended earned = sumOfKind(result.lines, earning);
    const Extended deducted = sumOfKind(result.lines, deduction);
    earnings_ += earned;
    deductions_ += deducted;
    pending_ += totalsRow(employee, result.key.contract, result.employeeName, earned, deducted);
    if (itemised_) {
        for (const PayLine& line : result.lines)
            pending_ += conceptRow(line);
    }
}

void PayrollReport::showProgress() {
    hideProgress();
    if (console_.showsProgress)
        console_.err << fmt::format("{} de {} contratos…", liquidated_ + skipped_ + failed_, contracts_) << std::flush;
}

void PayrollReport::hideProgress() {
    if (console_.showsProgress)
        console_.err << "\r\x1b[K" << std::flush;
    console_.out << pending_ << std::flush;
    pending_.clear();
}

void PayrollReport::finish() {
    hideProgress();
    std::ostream& out = console_.out;
    out << totalsRow("", "", "Total", earnings_, deductions_) << '\n';
    for (const std::string& line : log_)
        out << line << '\n';
    if (!log_.empty())
        out << '\n';

    out << fmt::format("Contratos liquidados: {}. Ya liquidados antes: {}. Con error: {}.", liquidated_, skipped_,
                       failed_);
    if (const std::size_t left = contracts_ - liquidated_ - skipped_ - failed_; left > 0)
        out << fmt::format(" Pendientes: {}.", left);
    out << (simulated_ ? " Simulación: no se guardó nada.\n" : "\n");
    // A contract is skipped for rows of this type and date, whatever prototype wrote them.
    if (skipped_ > 0) {
        out << fmt::format("Los ya liquidados antes tienen filas de una nómina {} pagada el {}, que se dejaron como "
                           "estaban; otra nómina de esa fecha necesita su propio --tipo.\n",
                           static_cast<char>(filing_.type), formatDate(filing_.accrual));
    }
    out << std::flush;
}

} // namespace nomina
