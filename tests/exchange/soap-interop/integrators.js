// Two calls in the forms of the e-document integrators on the npm "soap"
// package: a SOAP 1.2 call wrapped by its operation with unqualified children
// (/InvoiceWS), and a SOAP 1.1 bare document/literal call (/EFaturaOIB).
// Usage: node integrators.js <wsdl> <log>. Prints "port N" once it listens on
// 127.0.0.1 and appends one JSON line per request to <log> before answering.
'use strict';
const fs = require('fs');
const http = require('http');
const soap = require('soap');

const [wsdlPath, logPath] = process.argv.slice(2);
const wsdl = fs.readFileSync(wsdlPath, 'utf8');

function record(operation, args, req) {
    fs.appendFileSync(logPath, JSON.stringify({
        operation,
        args,
        contentType: req.headers['content-type'] || '',
        soapAction: req.headers.soapaction,
    }) + '\n');
}

const services = {
    InvoiceWS: {
        InvoiceWSPort: {
            sendInvoice(args, cb, headers, req) {
                record('sendInvoice', args, req);
                return { return: [{ code: '0',
                    explanation: 'Alındı: ' + args.inputDocumentList.documentUUID }] };
            },
        },
    },
    EFaturaOIB: {
        EFaturaOIBPort: {
            Login(args, cb, headers, req) {
                record('Login', args, req);
                return { SESSION_ID: 'S-' + args.USER_NAME };
            },
        },
    },
};

const server = http.createServer();
// Texts reach the operations as sent, blanks included; the SOAP 1.2 service
// answers in a SOAP 1.2 envelope.
soap.listen(server, '/InvoiceWS', services, wsdl, (err, soapServer) => {
    soapServer.wsdl.options.preserveWhitespace = true;
    soapServer.wsdl.options.forceSoap12Headers = true;
});
soap.listen(server, '/EFaturaOIB', services, wsdl, (err, soapServer) => {
    soapServer.wsdl.options.preserveWhitespace = true;
});
server.listen(0, '127.0.0.1', () => {
    process.stdout.write('port ' + server.address().port + '\n');
});
