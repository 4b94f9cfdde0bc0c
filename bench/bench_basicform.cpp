/*
 * Measures building, setting up and deleting a form with 50 label buttons and 50 picture labels,
 * and checks that this reads no picture file. A first form is created and deleted outside the
 * timing, then the read counter is noted and compared again after the loop. The main function
 * supplies the QApplication that widgets need, by default without a display.
 */
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>

#include "BASICFORM.h"
#include "LabelButton.h"
#include "app/ProgramFolder.h"

namespace {

// A screen of 50 label buttons with their pictures, made after the first
// screen has decoded the shared pictures: no file is read.
void BM_ScreenWith50LabelButtons(benchmark::State &state)
{
    QTemporaryDir folder;
    ProgramFolder::Set(folder.path());
    ButonResimleriniCikar();
    ButonResimleriniBosalt();
    auto *first = new TfmBasicForm;
    first->FormCreate(); // the first screen reads the pictures
    delete first;
    const int reads = ButonResmiOkumaSayisi();
    for (auto _ : state) {
        auto *form = new TfmBasicForm;
        form->setObjectName(QStringLiteral("formBench"));
        // Button and picture of a pair share the number i in their object names, which are set
        // before FormCreate runs.
        for (int i = 0; i < 50; ++i) {
            auto *label = new LabelButton(QStringLiteral("Tuş"), form);
            label->setObjectName(QStringLiteral("lblButtons_%1").arg(i));
            auto *image = new QLabel(form);
            image->setObjectName(QStringLiteral("imgButtons_%1").arg(i));
        }
        form->FormCreate();
        // Deleting the form also deletes its 100 child widgets, so their destruction is part of
        // the measured time.
        delete form;
    }
    if (ButonResmiOkumaSayisi() != reads)
        state.SkipWithError("a screen read the picture files again");
}
BENCHMARK(BM_ScreenWith50LabelButtons)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
