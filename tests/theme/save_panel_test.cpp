// The save panel starts in the folder a file was last saved to, and keeps
// that folder with the user's settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "tests/theme/theme_fixture.h"
#include "theme/qt_prompter.h"

namespace ludmark {
namespace {

class SavePanel : public test::ThemeFixture {
   protected:
    // Runs the save panel; `answer` sees the open dialog and ends it.
    std::string save(const std::string& proposed, const std::function<void(QFileDialog&)>& answer) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            seen = true;
            answer(*dialog);
        });
        const std::string path = prompter_.chooseSavePath("Save As", proposed);
        EXPECT_TRUE(seen) << "no save panel opened";
        return path;
    }
    QtPrompter prompter_;
};

TEST_F(SavePanel, StartsInTheFolderLastUsed) {
    QTemporaryDir first, second;
    ASSERT_TRUE(first.isValid() && second.isValid());

    // Saved into the first folder.
    std::string saved = save("a.eps", [&](QFileDialog& d) {
        d.selectFile(QDir(first.path()).filePath(QStringLiteral("a.eps")));
        static_cast<QDialog&>(d).accept();  // as the Save button does
    });
    EXPECT_EQ(saved, QDir(first.path()).filePath(QStringLiteral("a.eps")).toStdString());

    // The next panel opens there, with the new name.
    QString startedIn;
    saved = save("b.eps", [&](QFileDialog& d) {
        startedIn = d.directory().absolutePath();
        d.selectFile(QDir(second.path()).filePath(QStringLiteral("b.eps")));
        static_cast<QDialog&>(d).accept();  // as the Save button does
    });
    EXPECT_EQ(startedIn, QDir(first.path()).absolutePath());

    // Cancelled: the folder last saved to stays the start.
    save("c.eps", [&](QFileDialog& d) {
        startedIn = d.directory().absolutePath();
        d.reject();
    });
    EXPECT_EQ(startedIn, QDir(second.path()).absolutePath());
    save("d.eps", [&](QFileDialog& d) {
        startedIn = d.directory().absolutePath();
        d.reject();
    });
    EXPECT_EQ(startedIn, QDir(second.path()).absolutePath());

    // A proposed path of its own is kept.
    EXPECT_EQ(QtPrompter::saveStart(QDir(first.path()).filePath(QStringLiteral("e.eps")).toStdString()),
              QDir(first.path()).filePath(QStringLiteral("e.eps")));
}

}  // namespace
}  // namespace ludmark
