// The LibreOffice Calc engine of the spreadsheet layer, built as a module of
// its own and loaded at first use: it links the UNO libraries, which a
// machine without LibreOffice does not have.

#include "platform/Error.h"
#include "platform/sheet/LibreOffice.h"
#include "platform/sys/SafeSave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>
#include <QUuid>

#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/lang/Locale.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiComponentFactory.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/sheet/XSpreadsheet.hpp>
#include <com/sun/star/sheet/XSpreadsheetDocument.hpp>
#include <com/sun/star/sheet/XSpreadsheets.hpp>
#include <com/sun/star/table/CellContentType.hpp>
#include <com/sun/star/table/XCell.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/table/XColumnRowRange.hpp>
#include <com/sun/star/table/XTableColumns.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <com/sun/star/util/NumberFormat.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XNumberFormats.hpp>
#include <com/sun/star/util/XNumberFormatsSupplier.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/ustring.hxx>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <langinfo.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

using namespace com::sun::star;
namespace css = com::sun::star;
using rtl::OUString;
using uno::Any;
using uno::Reference;
using uno::Sequence;
using uno::UNO_QUERY;
using uno::UNO_QUERY_THROW;

namespace marovia::sheet {
namespace {

OUString toOU(const QString& s) {
    return OUString(reinterpret_cast<const sal_Unicode*>(s.utf16()), s.size());
}
QString fromOU(const OUString& s) {
    return QString(reinterpret_cast<const QChar*>(s.getStr()), s.getLength());
}
QString fileUrl(const QString& path) {
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded);
}

// Days since 30/12/1899, the spreadsheet's date serial.
double dateSerial(const QDate& d) {
    return double(QDate(1899, 12, 30).daysTo(d));
}
QDate serialDate(double serial) {
    return QDate(1899, 12, 30).addDays(qint64(serial));
}

// Character widths as spreadsheet users count them (digits of the standard
// font, 7 pixels each plus 5 of margin at 96 dpi) in 1/100 mm.
sal_Int32 widthFromCharacters(double characters) {
    return sal_Int32((characters * 7.0 + 5.0) * 2540.0 / 96.0 + 0.5);
}
double charactersFromWidth(sal_Int32 width) {
    return std::round((width * 96.0 / 2540.0 - 5.0) / 7.0 * 100.0) / 100.0;
}

// The headless office and its process group. Kills the group when a call
// passes its limit, so the call fails instead of hanging.
class Office {
public:
    explicit Office(const UnoStartRequest& request) : request_(request) {}
    ~Office() { stop(); }

    void start() {
        pipeName_ = QStringLiteral("marovia_") + QUuid::createUuid().toString(QUuid::Id128);
        QStringList args;
        if (!request_.desktop) {
            if (!work_.isValid()) throw Error(QStringLiteral("pasta temporária não criada"));
            seedProfile();
            args << QStringLiteral("-env:UserInstallation=") + fileUrl(work_.filePath(QStringLiteral("profile")))
                 << QStringLiteral("--headless") << QStringLiteral("--invisible");
        }
        args << QStringLiteral("--nologo") << QStringLiteral("--norestore") << QStringLiteral("--nodefault");
        if (!request_.desktop) args << QStringLiteral("--nolockcheck");
        args << QStringLiteral("--accept=pipe,name=") + pipeName_ + QStringLiteral(";urp;StarOffice.ComponentContext");
        spawn(args);
        connect();
        watchdog_ = std::thread([this] { watch(); });
    }

    // Runs one engine call under the call limit.
    template <class F>
    auto call(F&& f) -> decltype(f()) {
        if (killed_) throw Error(QStringLiteral("O LibreOffice Calc foi encerrado."));
        arm();
        try {
            if constexpr (std::is_void_v<decltype(f())>) {
                f();
                disarm();
                return;
            } else {
                auto result = f();
                disarm();
                return result;
            }
        } catch (const uno::Exception& e) {
            disarm();
            throw Error(failure(fromOU(e.Message)));
        } catch (const Error&) {
            disarm();
            throw;
        }
    }

    Reference<frame::XComponentLoader> loader() const { return loader_; }
    bool desktop() const { return request_.desktop; }

private:
    QString failure(const QString& cause) const {
        if (killed_)
            return QStringLiteral("O LibreOffice Calc não respondeu em %1 s e foi encerrado.")
                .arg(request_.options.callLimitSeconds);
        return QStringLiteral("Erro do LibreOffice Calc: ") + cause;
    }

    void seedProfile() {
        const QString user = work_.filePath(QStringLiteral("profile/user"));
        QDir().mkpath(user);
        QDir().mkpath(work_.filePath(QStringLiteral("tmp")));
        QDir().mkpath(work_.filePath(QStringLiteral("home")));
        QFile f(user + QStringLiteral("/registrymodifications.xcu"));
        if (!f.open(QIODevice::WriteOnly)) throw Error(QStringLiteral("perfil não criado"));
        f.write(R"xcu(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Setup/Office"><prop oor:name="ooSetupLastVersion" oor:op="fuse"><value>99.9</value></prop></item>
<item oor:path="/org.openoffice.Setup/Office"><prop oor:name="FirstStartWizardCompleted" oor:op="fuse"><value>true</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="FirstRun" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="UseDocumentOOoLockFile" oor:op="fuse"><value>false</value></prop></item>
<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="UseDocumentSystemFileLocking" oor:op="fuse"><value>false</value></prop></item>
</oor:items>
)xcu");
    }

    // fork and exec with an argument list: own process group, stdio on the
    // null device, private TMPDIR (and HOME when the user's is unusable).
    void spawn(const QStringList& args) {
        QList<QByteArray> argv{QFile::encodeName(request_.options.soffice)};
        for (const QString& a : args) argv << a.toUtf8();
        std::vector<char*> cargv;
        for (QByteArray& a : argv) cargv.push_back(a.data());
        cargv.push_back(nullptr);

        QByteArray tmp, home;
        if (!request_.desktop) {
            tmp = QFile::encodeName(work_.filePath(QStringLiteral("tmp")));
            const QByteArray userHome = qgetenv("HOME");
            if (userHome.isEmpty() || access(userHome.constData(), W_OK) != 0)
                home = QFile::encodeName(work_.filePath(QStringLiteral("home")));
        }
        // Our file names are UTF-8 whatever the locale; an office started
        // under a locale of another character set (the bare "C" of a shell
        // without LANG) could not map a name with accents to the disk.
        const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
        int report[2];
        if (pipe2(report, O_CLOEXEC) != 0) throw Error(QString::fromLocal8Bit(std::strerror(errno)));
        pid_ = fork();
        if (pid_ < 0) throw Error(QString::fromLocal8Bit(std::strerror(errno)));
        if (pid_ == 0) {
            close(report[0]);
            setpgid(0, 0);
            const int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            if (!tmp.isEmpty()) setenv("TMPDIR", tmp.constData(), 1);
            if (!home.isEmpty()) setenv("HOME", home.constData(), 1);
            if (!utf8) setenv("LC_ALL", "C.UTF-8", 1);
            execvp(cargv[0], cargv.data());
            const int err = errno;
            [[maybe_unused]] auto n = write(report[1], &err, sizeof err);
            _exit(127);
        }
        close(report[1]);
        int err = 0;
        const ssize_t n = read(report[0], &err, sizeof err);
        close(report[0]);
        if (n == sizeof err) {
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
            throw Error(request_.options.soffice + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err)));
        }
    }

    void connect() {
        static std::once_flag bootstrapped;
        static Reference<uno::XComponentContext> local;
        static QString bootstrapError;
        std::call_once(bootstrapped, [] {
            setenv("URE_BOOTSTRAP", "vnd.sun.star.pathname:" MAROVIA_LO_PROGRAM_DIR "/fundamentalrc", 1);
            try {
                local = cppu::defaultBootstrap_InitialComponentContext();
            } catch (const uno::Exception& e) {
                bootstrapError = fromOU(e.Message);
            }
        });
        if (!local.is()) throw Error(QStringLiteral("UNO: ") + bootstrapError);

        const Reference<bridge::XUnoUrlResolver> resolver = bridge::UnoUrlResolver::create(local);
        const OUString url =
            toOU(QStringLiteral("uno:pipe,name=") + pipeName_ + QStringLiteral(";urp;StarOffice.ComponentContext"));
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::seconds(request_.options.startLimitSeconds);
        // The pipe, not the process, tells when the office is ready: a new
        // profile makes soffice restart itself once.
        for (;;) {
            try {
                Reference<uno::XComponentContext> remote(resolver->resolve(url), UNO_QUERY_THROW);
                desktop_ = frame::Desktop::create(remote);
                loader_.set(desktop_, UNO_QUERY_THROW);
                return;
            } catch (const connection::NoConnectException&) {
            } catch (const uno::Exception& e) {
                throw Error(fromOU(e.Message));
            }
            if (std::chrono::steady_clock::now() > deadline)
                throw Error(QStringLiteral("sem resposta em %1 s").arg(request_.options.startLimitSeconds));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    void arm() {
        std::lock_guard lock(mutex_);
        deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(request_.options.callLimitSeconds);
        armed_ = true;
        wake_.notify_all();
    }
    void disarm() {
        std::lock_guard lock(mutex_);
        armed_ = false;
    }
    void watch() {
        std::unique_lock lock(mutex_);
        while (!quit_) {
            if (!armed_) {
                wake_.wait(lock);
                continue;
            }
            if (wake_.wait_until(lock, deadline_) == std::cv_status::timeout && armed_ &&
                std::chrono::steady_clock::now() >= deadline_) {
                killed_ = true;
                armed_ = false;
                killGroup();
            }
        }
    }
    // The group holds only what this engine started: the private office, or
    // on a desktop the office it started when none was running (a running
    // one takes the connection over and the started process ends).
    void killGroup() {
        if (pid_ > 0) ::kill(-pid_, SIGKILL);
    }

    void stop() {
        if (watchdog_.joinable()) {
            {
                std::lock_guard lock(mutex_);
                quit_ = true;
                wake_.notify_all();
            }
            watchdog_.join();
        }
        if (request_.desktop) {
            // The user's office stays; only the starter process is reaped.
            if (pid_ > 0) waitpid(pid_, nullptr, WNOHANG);
            return;
        }
        if (desktop_.is() && !killed_) {
            try {
                desktop_->terminate();
            } catch (const uno::Exception&) {
            }
        }
        const bool answered = desktop_.is();
        desktop_.clear();
        loader_.clear();
        if (pid_ <= 0) return;
        // An office that answered gets a moment to end by itself.
        for (int i = 0; answered && i < 30; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -pid_;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        const pid_t group = pid_ < 0 ? -pid_ : pid_;
        ::kill(-group, SIGKILL);  // whatever of the group is left
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    UnoStartRequest request_;
    QTemporaryDir work_;
    QString pipeName_;
    pid_t pid_ = -1;
    Reference<frame::XDesktop2> desktop_;
    Reference<frame::XComponentLoader> loader_;

    std::thread watchdog_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::chrono::steady_clock::time_point deadline_;
    bool armed_ = false;
    bool quit_ = false;
    std::atomic<bool> killed_{false};
};

class UnoWorkbook : public Workbook {
public:
    // The workbook keeps its office alive: a workbook that outlives its
    // engine still talks to a running office, never to a freed one.
    UnoWorkbook(std::shared_ptr<Office> office, Reference<lang::XComponent> document)
        : keep_(std::move(office)), office_(*keep_), document_(document) {
        office_.call([&] {
            Reference<css::sheet::XSpreadsheetDocument> doc(document_, UNO_QUERY_THROW);
            sheets_ = doc->getSheets();
            Reference<util::XNumberFormatsSupplier> supplier(document_, UNO_QUERY_THROW);
            formats_ = supplier->getNumberFormats();
            selectIndex(0);
        });
    }
    ~UnoWorkbook() override {
        if (shown_ || !document_.is()) return;
        try {
            close();
        } catch (const Error&) {
        }
    }

    QStringList sheetNames() const override {
        return office_.call([&] {
            QStringList names;
            for (const OUString& n : sheets_->getElementNames()) names << fromOU(n);
            return names;
        });
    }
    void selectSheet(const QString& name) override {
        office_.call([&] {
            if (!sheets_->hasByName(toOU(name)))
                throw Error(QStringLiteral("A planilha não tem a folha \"%1\".").arg(name));
            sheet_.set(sheets_->getByName(toOU(name)), UNO_QUERY_THROW);
        });
    }
    void selectSheet(int number) override {
        office_.call([&] {
            Reference<container::XIndexAccess> index(sheets_, UNO_QUERY_THROW);
            if (number < 1 || number > index->getCount())
                throw Error(QStringLiteral("A planilha não tem a folha %1.").arg(number));
            selectIndex(number - 1);
        });
    }

    void setText(int row, int column, const QString& text) override {
        office_.call([&] {
            // Through the cell's text, so nothing is read as a formula or number.
            Reference<text::XText> cellText(cellAt(row, column), UNO_QUERY_THROW);
            cellText->setString(toOU(text));
        });
    }
    void setNumber(int row, int column, double value) override {
        office_.call([&] { cellAt(row, column)->setValue(value); });
    }
    void setDate(int row, int column, const QDate& date, const QString& format) override {
        office_.call([&] {
            const Reference<table::XCell> c = cellAt(row, column);
            c->setValue(dateSerial(date));
            Reference<beans::XPropertySet>(c, UNO_QUERY_THROW)
                ->setPropertyValue(OUString("NumberFormat"), Any(dateFormat(format)));
        });
    }
    void setBlock(int row, int column, const QList<QVariantList>& rows) override {
        if (rows.isEmpty()) return;
        qsizetype width = 0;
        for (const auto& r : rows) width = std::max(width, r.size());
        if (width == 0) return;
        office_.call([&] {
            Sequence<Sequence<Any>> data(rows.size());
            auto* out = data.getArray();
            QList<QPair<int, int>> dates;
            for (int r = 0; r < rows.size(); ++r) {
                out[r].realloc(width);
                auto* cells = out[r].getArray();
                for (int c = 0; c < width; ++c) {
                    const QVariant v = c < rows[r].size() ? rows[r][c] : QVariant();
                    const int id = v.typeId();
                    if (!v.isValid() || v.isNull())
                        cells[c] <<= OUString();
                    else if (id == QMetaType::QString)
                        cells[c] <<= toOU(v.toString());
                    else if (id == QMetaType::QDate || id == QMetaType::QDateTime) {
                        cells[c] <<= dateSerial(v.toDate());
                        dates << qMakePair(row + r, column + c);
                    } else
                        cells[c] <<= v.toDouble();
                }
            }
            Reference<css::sheet::XCellRangeData> range(
                sheet_->getCellRangeByPosition(column - 1, row - 1, column + width - 2, row + rows.size() - 2),
                UNO_QUERY_THROW);
            range->setDataArray(data);
            if (dates.isEmpty()) return;
            // A column of the block that holds dates and no numbers gets the
            // date format in one call (its empty and text cells are not
            // affected by it); a mixed column cell by cell.
            const sal_Int32 key = dateFormat({});
            QSet<int> numberColumns;
            for (int r = 0; r < rows.size(); ++r)
                for (int c = 0; c < rows[r].size(); ++c) {
                    const QVariant& v = rows[r][c];
                    const int id = v.typeId();
                    if (v.isValid() && !v.isNull() && id != QMetaType::QString && id != QMetaType::QDate &&
                        id != QMetaType::QDateTime)
                        numberColumns.insert(column + c);
                }
            QSet<int> done;
            for (const auto& [r, c] : dates) {
                if (numberColumns.contains(c)) {
                    Reference<beans::XPropertySet>(cellAt(r, c), UNO_QUERY_THROW)
                        ->setPropertyValue(OUString("NumberFormat"), Any(key));
                } else if (!done.contains(c)) {
                    done.insert(c);
                    Reference<beans::XPropertySet>(
                        sheet_->getCellRangeByPosition(c - 1, row - 1, c - 1, row + rows.size() - 2), UNO_QUERY_THROW)
                        ->setPropertyValue(OUString("NumberFormat"), Any(key));
                }
            }
        });
    }
    void setBold(int row, int firstColumn, int lastColumn, bool bold) override {
        office_.call([&] {
            Reference<beans::XPropertySet> range(
                sheet_->getCellRangeByPosition(firstColumn - 1, row - 1, lastColumn - 1, row - 1), UNO_QUERY_THROW);
            range->setPropertyValue(OUString("CharWeight"),
                                    Any(bold ? awt::FontWeight::BOLD : awt::FontWeight::NORMAL));
        });
    }
    void setColumnWidth(int column, double characters) override {
        office_.call(
            [&] { columnProps(column)->setPropertyValue(OUString("Width"), Any(widthFromCharacters(characters))); });
    }

    bool isTextFormatted(int row, int column) const override {
        return office_.call([&] { return (formatType(row, column) & util::NumberFormat::TEXT) != 0; });
    }
    Cell cell(int row, int column) const override {
        return office_.call([&] {
            Cell result;
            const Reference<table::XCell> c = cellAt(row, column);
            float weight = 0;
            Reference<beans::XPropertySet>(c, UNO_QUERY_THROW)->getPropertyValue(OUString("CharWeight")) >>= weight;
            result.bold = weight >= awt::FontWeight::BOLD;
            switch (c->getType()) {
                case table::CellContentType_TEXT:
                    result.kind = CellKind::Text;
                    result.value = fromOU(Reference<text::XText>(c, UNO_QUERY_THROW)->getString());
                    break;
                case table::CellContentType_VALUE:
                    if (formatType(row, column) & util::NumberFormat::DATE) {
                        result.kind = CellKind::Date;
                        result.value = serialDate(c->getValue());
                    } else {
                        result.kind = CellKind::Number;
                        result.value = c->getValue();
                    }
                    break;
                case table::CellContentType_FORMULA:
                    result.kind = CellKind::Text;  // never written by the layer
                    result.value = fromOU(c->getFormula());
                    break;
                default:
                    break;
            }
            return result;
        });
    }
    double columnWidth(int column) const override {
        return office_.call([&] {
            sal_Int32 width = 0;
            columnProps(column)->getPropertyValue(OUString("Width")) >>= width;
            return charactersFromWidth(width);
        });
    }

    void saveAs(const QString& path) override {
        const QFileInfo target(path);
        if (!QFileInfo(target.absolutePath()).isDir())
            throw Error(QStringLiteral("Não foi possível salvar a planilha %1. A pasta não existe.").arg(path));
        const QString suffix = target.suffix().toLower();
        QString filter = QStringLiteral("MS Excel 97");
        if (suffix == u"xlsx")
            filter = QStringLiteral("Calc MS Excel 2007 XML");
        else if (suffix == u"ods")
            filter = QStringLiteral("calc8");
        const QString temporary =
            target.absolutePath() + QStringLiteral("/.~") + QUuid::createUuid().toString(QUuid::Id128) + u'.' + suffix;
        try {
            office_.call([&] {
                Reference<frame::XStorable> storable(document_, UNO_QUERY_THROW);
                Sequence<beans::PropertyValue> args(2);
                args.getArray()[0] = property(OUString("FilterName"), Any(toOU(filter)));
                args.getArray()[1] = property(OUString("Overwrite"), Any(true));
                storable->storeToURL(toOU(fileUrl(temporary)), args);
            });
        } catch (const Error& e) {
            QFile::remove(temporary);
            throw Error(QStringLiteral("Não foi possível salvar a planilha %1. %2").arg(path, e.message()));
        }
        // The office wrote the workbook under its temporary name; it takes
        // the user's name only once it is on the disk and not empty.
        sys::placeFile(temporary, target.absoluteFilePath(),
                       QStringLiteral("Não foi possível salvar a planilha %1: %2"));
    }
    void close() override {
        if (!document_.is()) return;
        Reference<lang::XComponent> doc = document_;
        document_.clear();
        office_.call([&] {
            Reference<util::XCloseable> closeable(doc, UNO_QUERY);
            if (closeable.is())
                closeable->close(true);
            else
                doc->dispose();
        });
    }
    void show() override {
        shown_ = true;
        office_.call([&] {
            Reference<frame::XModel> model(document_, UNO_QUERY_THROW);
            Reference<frame::XController> controller = model->getCurrentController();
            if (!controller.is()) return;
            Reference<awt::XWindow> window = controller->getFrame()->getContainerWindow();
            if (window.is()) window->setVisible(true);
        });
    }

    static beans::PropertyValue property(const OUString& name, const Any& value) {
        beans::PropertyValue p;
        p.Name = name;
        p.Value = value;
        return p;
    }

private:
    void selectIndex(int index) {
        Reference<container::XIndexAccess> sheets(sheets_, UNO_QUERY_THROW);
        sheet_.set(sheets->getByIndex(index), UNO_QUERY_THROW);
    }
    Reference<table::XCell> cellAt(int row, int column) const {
        if (row < 1 || column < 1) throw Error(QStringLiteral("Célula inválida (%1, %2).").arg(row).arg(column));
        return sheet_->getCellByPosition(column - 1, row - 1);
    }
    Reference<beans::XPropertySet> columnProps(int column) const {
        Reference<table::XColumnRowRange> range(sheet_, UNO_QUERY_THROW);
        return Reference<beans::XPropertySet>(range->getColumns()->getByIndex(column - 1), UNO_QUERY_THROW);
    }
    sal_Int16 formatType(int row, int column) const {
        sal_Int32 key = 0;
        Reference<beans::XPropertySet>(cellAt(row, column), UNO_QUERY_THROW)
            ->getPropertyValue(OUString("NumberFormat")) >>= key;
        sal_Int16 type = 0;
        formats_->getByKey(key)->getPropertyValue(OUString("Type")) >>= type;
        return type;
    }
    sal_Int32 dateFormat(const QString& format) {
        const OUString code = toOU(format.isEmpty() ? QStringLiteral("DD/MM/YYYY") : format);
        const lang::Locale locale(OUString("pt"), OUString("BR"), OUString());
        sal_Int32 key = formats_->queryKey(code, locale, false);
        if (key < 0) key = formats_->addNew(code, locale);
        return key;
    }

    std::shared_ptr<Office> keep_;
    Office& office_;
    Reference<lang::XComponent> document_;
    Reference<css::sheet::XSpreadsheets> sheets_;
    Reference<css::sheet::XSpreadsheet> sheet_;
    Reference<util::XNumberFormats> formats_;
    bool shown_ = false;
};

class UnoEngine : public Engine {
public:
    explicit UnoEngine(const UnoStartRequest& request) : keep_(std::make_shared<Office>(request)), office_(*keep_) {
        office_.start();
    }

    std::unique_ptr<Workbook> addWorkbook() override { return load(QStringLiteral("private:factory/scalc"), false); }
    std::unique_ptr<Workbook> openCopy(const QString& templatePath) override {
        if (!QFileInfo::exists(templatePath))
            throw Error(QStringLiteral("Não foi possível abrir a planilha %1.").arg(templatePath));
        return load(fileUrl(templatePath), true);
    }
    std::unique_ptr<Workbook> open(const QString& path) override {
        if (!QFileInfo::exists(path)) throw Error(QStringLiteral("Não foi possível abrir a planilha %1.").arg(path));
        return load(fileUrl(path), false);
    }

private:
    std::unique_ptr<Workbook> load(const QString& url, bool asTemplate) {
        Reference<lang::XComponent> document = office_.call([&] {
            Sequence<beans::PropertyValue> args(2);
            args.getArray()[0] = UnoWorkbook::property(OUString("Hidden"), Any(!office_.desktop()));
            args.getArray()[1] = UnoWorkbook::property(OUString("AsTemplate"), Any(asTemplate));
            Reference<lang::XComponent> doc =
                office_.loader()->loadComponentFromURL(toOU(url), OUString("_blank"), 0, args);
            if (!doc.is()) throw Error(QStringLiteral("Não foi possível abrir a planilha %1.").arg(url));
            return doc;
        });
        return std::make_unique<UnoWorkbook>(keep_, document);
    }

    std::shared_ptr<Office> keep_;
    Office& office_;
};

}  // namespace
}  // namespace marovia::sheet

extern "C" __attribute__((visibility("default"))) marovia::sheet::Engine* marovia_sheet_uno_start(
    const marovia::sheet::UnoStartRequest* request, QString* error) {
    try {
        return new marovia::sheet::UnoEngine(*request);
    } catch (const marovia::Error& e) {
        *error = e.message();
    } catch (const com::sun::star::uno::Exception& e) {
        *error = marovia::sheet::fromOU(e.Message);
    } catch (const std::exception& e) {
        *error = QString::fromLocal8Bit(e.what());
    }
    return nullptr;
}
