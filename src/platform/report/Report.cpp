#include "platform/report/Report.h"

#include "platform/Error.h"
#include "platform/report/Engine.h"
#include "platform/report/LayoutFile.h"
#include "platform/report/PreviewDialog.h"

#include <QFileInfo>

namespace marovia::report {

const char* const kNoDataMessage = "Nenhum registro encontrado.";

namespace {

PreviewHook& previewHookSlot() {
    static PreviewHook hook;
    return hook;
}

QString& previewTitleSlot() {
    static QString title;
    return title;
}

}  // namespace

PreviewTitle::PreviewTitle(const QString& text) : previous_(previewTitleSlot()) {
    previewTitleSlot() = text.simplified();
}

PreviewTitle::~PreviewTitle() {
    previewTitleSlot() = previous_;
}

QString PreviewTitle::current() {
    return previewTitleSlot();
}

QVariant BandContext::value(const QString& field) const {
    return hasRow() ? rows_->value(row_, field) : QVariant();
}

Element& BandContext::element(const QString& name) const {
    return report_.element(name);
}

Report::Report(const QString& name) : name_(name) {
    layout_.name = name;
}

Element& Report::add(Band& band, Element element) {
    band.elements.push_back(std::move(element));
    return band.elements.back();
}

Group& Report::addGroup(const QString& name, const QString& breakField) {
    Group g;
    g.name = name;
    g.breakField = breakField;
    g.header.name = name + QStringLiteral("Header");
    g.header.kind = BandKind::GroupHeader;
    g.footer.name = name + QStringLiteral("Footer");
    g.footer.kind = BandKind::GroupFooter;
    layout_.groups.push_back(std::move(g));
    return layout_.groups.back();
}

Element& Report::element(const QString& name) {
    if (Element* e = layout_.findElement(name)) return *e;
    throw Error(QStringLiteral("O relatório %1 não tem o elemento %2.").arg(name_, name));
}

Band& Report::band(const QString& name) {
    if (Band* b = layout_.findBand(name)) return *b;
    throw Error(QStringLiteral("O relatório %1 não tem a banda %2.").arg(name_, name));
}

Group& Report::group(const QString& name) {
    if (Group* g = layout_.findGroup(name)) return *g;
    throw Error(QStringLiteral("O relatório %1 não tem o grupo %2.").arg(name_, name));
}

void Report::setData(const RowSet* rows, const QString& pipeline) {
    data_[pipeline.toLower()] = rows;
}

const RowSet* Report::data(const QString& pipeline) const {
    const auto it = data_.find(pipeline.toLower());
    return it == data_.end() ? nullptr : it->second;
}

void Report::onBeforePrint(const QString& bandName, BandHandler handler) {
    bandHandlers_[bandName.toLower()] = std::move(handler);
}

void Report::onCalc(const QString& variableName, CalcHandler handler) {
    calcHandlers_[variableName.toLower()] = std::move(handler);
}

const BandHandler* Report::beforePrintHandler(const QString& bandName) const {
    const auto it = bandHandlers_.find(bandName.toLower());
    return it == bandHandlers_.end() ? nullptr : &it->second;
}

const CalcHandler* Report::calcHandler(const QString& name) const {
    const auto it = calcHandlers_.find(name.toLower());
    return it == calcHandlers_.end() ? nullptr : &it->second;
}

void Report::loadLayout(const QString& path) {
    Layout loaded = readLayoutFile(path);
    if (loaded.name.isEmpty()) loaded.name = name_;
    layout_ = std::move(loaded);
}

bool Report::loadLayoutIfPresent(const QString& path) {
    if (!QFileInfo(path).isFile()) return false;
    loadLayout(path);
    return true;
}

Document Report::run() {
    if (startHandler_) startHandler_();
    return layOut(*this);
}

void Report::print() {
    const Document doc = run();
    if (const PreviewHook& hook = previewHookSlot()) {
        hook(doc);
        return;
    }
    PreviewDialog::show(doc);
}

void Report::setPreviewHook(PreviewHook hook) {
    previewHookSlot() = std::move(hook);
}

void Report::resetPreviewHook() {
    previewHookSlot() = nullptr;
}

}  // namespace marovia::report
