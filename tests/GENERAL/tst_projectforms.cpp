#include <gtest/gtest.h>

#include <QPointer>

#include "BASICFORM.h"
#include "ProjectForms.h"
#include "RoutinesForms.h"

namespace {

TEST(ProjectForms, ClassRowsAreNumberedInOrderAndFoundWithoutCase)
{
    TProjectForms forms;
    forms.AddFormClass(QStringLiteral("TfmBasicForm"));
    forms.AddFormClass(QStringLiteral("TformMain"));
    forms.AddFormClass(QStringLiteral("TformPriceCheck"));

    EXPECT_EQ(forms.GetFormClassID(QStringLiteral("TfmBasicForm")), 1);
    EXPECT_EQ(forms.GetFormClassID(QStringLiteral("tformpricecheck")), 3);
    EXPECT_EQ(forms.GetFormClassID(QStringLiteral("TformNone")), -1);
    EXPECT_EQ(forms.GetFormClassName(QStringLiteral("tformmain")), QStringLiteral("TformMain"));
    EXPECT_TRUE(forms.GetFormClassName(QStringLiteral("TformNone")).isEmpty());
    EXPECT_EQ(forms.FormClasses().size(), 3);
}

TEST(ProjectForms, NameRowKeepsItsIdAndTakesTheLatestCaption)
{
    TProjectForms forms;
    EXPECT_EQ(forms.GetFormNameID(QStringLiteral("formMain")), -1);
    forms.SetFormName(QStringLiteral("formMain"), QStringLiteral("formMain"));
    forms.SetFormName(QStringLiteral("formPriceCheck"), QStringLiteral("formPriceCheck"));
    forms.SetFormCaption(QStringLiteral("formPriceCheck"), QStringLiteral("Fiyat Gör"));
    // Created again under the same name.
    forms.SetFormName(QStringLiteral("formPriceCheck"), QStringLiteral("formPriceCheck"));
    forms.SetFormCaption(QStringLiteral("FORMPRICECHECK"), QStringLiteral("Fiyat"));

    EXPECT_EQ(forms.GetFormNameID(QStringLiteral("FORMMAIN")), 1);
    EXPECT_EQ(forms.GetFormNameID(QStringLiteral("formPriceCheck")), 2);
    EXPECT_EQ(forms.FormNames().size(), 2);
    EXPECT_EQ(forms.GetFormCaption(QStringLiteral("formpricecheck")), QStringLiteral("Fiyat"));
    EXPECT_TRUE(forms.GetFormName(QStringLiteral("formMain")).isEmpty()); // never filled
}

using ProjectFormsDeathTest = ::testing::Test;

TEST_F(ProjectFormsDeathTest, DuplicateClassOrUnknownNameEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto silent = [](const QString &, const QString &) {};
    EXPECT_DEATH(
        {
            ProgramHatasiBildirimiAyarla(silent);
            TProjectForms forms;
            forms.AddFormClass(QStringLiteral("TformMain"));
            forms.AddFormClass(QStringLiteral("TFORMMAIN"));
        },
        "Change Your Code!: Dublicate Registered ClassName:TFORMMAIN");
    EXPECT_DEATH(
        {
            ProgramHatasiBildirimiAyarla(silent);
            TProjectForms forms;
            forms.SetFormCaption(QStringLiteral("formNone"), QStringLiteral("x"));
        },
        "UnRegistered FormName:formNone");
    EXPECT_DEATH(
        {
            ProgramHatasiBildirimiAyarla(silent);
            TProjectForms().GetFormCaption(QStringLiteral("formNone"));
        },
        "UnRegistered FormName:formNone");
}

TEST(ProjectForms, RegisteredScreensAreMadeByClassNameAndNamedAtCreation)
{
    GENERALEkranlariniKaydet();
    GENERALEkranlariniKaydet(); // a second call registers nothing twice
    EXPECT_GE(ProjectForms().GetFormClassID(QStringLiteral("TFMBASICFORM")), 1);

    QPointer<QWidget> form = FormBulVeyaOlustur(QStringLiteral("tfmbasicform"));
    ASSERT_TRUE(form);
    auto *basic = qobject_cast<TfmBasicForm *>(form.data());
    ASSERT_TRUE(basic);
    basic->setObjectName(QStringLiteral("formRegistryProbe"));
    basic->setWindowTitle(QStringLiteral("İlk"));
    basic->FormCreate();
    const int id = basic->FormID;
    EXPECT_EQ(ProjectForms().GetFormNameID(QStringLiteral("FORMREGISTRYPROBE")), id);
    delete form;

    auto *again = new TfmBasicForm;
    again->setObjectName(QStringLiteral("formRegistryProbe"));
    again->setWindowTitle(QStringLiteral("İkinci"));
    again->FormCreate();
    EXPECT_EQ(again->FormID, id);
    EXPECT_EQ(ProjectForms().GetFormCaption(QStringLiteral("formRegistryProbe")),
              QStringLiteral("İkinci"));
    int rows = 0;
    for (const auto &row : ProjectForms().FormNames())
        rows += row.Name == QLatin1String("formRegistryProbe");
    EXPECT_EQ(rows, 1);
    delete again;
}

} // namespace
