#pragma once

#include <QString>

// The platform's modal results, as the callers compare them.
enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// Shows the cashier's messages; the touch message box implements it on the
// screen, a scripted one in tests.
class MessageService
{
public:
    virtual ~MessageService() = default;
    virtual void Notice(const QString &text) = 0;
    virtual void Warning(const QString &text) = 0;
    virtual int Confirm(const QString &text) = 0; // Tamam / Vazgeç
    virtual int YesNo(const QString &text) = 0;   // Evet / Hayır
};

// Installs the service (not owned); nullptr restores the default one.
void SetMessageService(MessageService *service);
// The default one (not owned): the touch message box, which the screens put in
// at start-up (EkranServisleriniKur); without it messages only reach the log.
void SetDefaultMessageService(MessageService *service);
MessageService &CurrentMessageService();

void ShowNoticeMessage(const QString &text);
void ShowWarningMessage(const QString &text);
int AskConfirmation(const QString &text);
int EvetHayirSor(const QString &text);

// The text shown for an unexpected error: "Hata" + " :" + the message.
QString HataMetni(const QString &message);
