// The integration web service's operations on the npm "soap" package, an
// independent SOAP stack to check the till's client against.
// Usage: node server.js <wsdl> <log>. Prints "port N" once it listens on
// 127.0.0.1 and appends one JSON line per request to <log> before answering.
'use strict';
const fs = require('fs');
const http = require('http');
const sax = require('sax');
const soap = require('soap');

const [wsdlPath, logPath] = process.argv.slice(2);
const wsdl = fs.readFileSync(wsdlPath, 'utf8');

// Every element of the raw request as a namespace-aware reader sees it: the
// path of local names from the envelope down, the namespace and its own text.
function elementsOf(xml) {
    const out = [];
    const names = [];
    const open = [];
    const parser = sax.parser(true, { xmlns: true });
    parser.onopentag = (node) => {
        names.push(node.local);
        const entry = { path: names.join('/'), uri: node.uri, text: '' };
        out.push(entry);
        open.push(entry);
    };
    parser.ontext = (text) => {
        if (open.length)
            open[open.length - 1].text += text;
    };
    parser.onclosetag = () => {
        names.pop();
        open.pop();
    };
    parser.write(xml).close();
    return out;
}

function record(operation, args, req) {
    const line = {
        operation,
        soapAction: req.headers.soapaction || '',
        contentType: req.headers['content-type'] || '',
        args,
        elements: elementsOf(req.rawBody || ''),
    };
    fs.appendFileSync(logPath, JSON.stringify(line) + '\n');
}

// Each operation records what it got; the answers are fixed, or echo a value
// back so that the client reads what the server's own writer made of it.
const operations = {
    WebConnecitonControl(args, cb, headers, req) {
        record('WebConnecitonControl', args, req);
        return { WebConnecitonControlResult: true };
    },
    FaturaTaksitAciklamasiGonder(args, cb, headers, req) {
        record('FaturaTaksitAciklamasiGonder', args, req);
        return { FaturaTaksitAciklamasiGonderResult: true };
    },
    FaturaNoyaGoreCariReferansiGetir(args, cb, headers, req) {
        record('FaturaNoyaGoreCariReferansiGetir', args, req);
        return { FaturaNoyaGoreCariReferansiGetirResult: args.fszFaturaNo };
    },
    LogodanHediyeCekiGetir(args, cb, headers, req) {
        record('LogodanHediyeCekiGetir', args, req);
        return {
            outiCekDurumu: 2,
            outdbCekTutar: 125.5,
            outiVerilecekTip: 1,
            outszVerilecekDeger: args.fszCekNo,
            outszCekBaslangicSaati: '08:30',
            outszCekBitisSaati: '22:00',
            outszCekBaslangicTarihi: '01.03.2026',
            outszCekBitisTarihi: '31.12.2026',
            outiLimitType: 3,
            outdbLimitValue: -0.25,
        };
    },
    LogodanPuanGetir(args, cb, headers, req) {
        record('LogodanPuanGetir', args, req);
        return {
            outdbPuanBakiyeOran: 150,
            outdbPuanBakiyeTLTutar: 12.5,
            outdbCariBakiye: -30.75,
            outdbCartLimit: 1000,
        };
    },
    LogoyaPuanGonder(args, cb, headers, req) {
        record('LogoyaPuanGonder', args, req);
        return { LogoyaPuanGonderResult: ' 456 © puan kaydedildi ' };
    },
    LogoyaOdemeGonder(args, cb, headers, req) {
        record('LogoyaOdemeGonder', args, req);
        throw {
            Fault: {
                faultcode: 'soap:Server',
                faultstring: process.env.FAULT_TEXT || 'Server was unable to process request.',
                statusCode: 500,
            },
        };
    },
};

const server = http.createServer();
soap.listen(server, '/Service.asmx', { Service: { ServiceSoap: operations } }, wsdl,
    (err, soapServer) => {
        if (err) {
            process.stderr.write(String(err) + '\n');
            process.exit(1);
        }
        // Texts reach the operations as sent, blanks included.
        soapServer.wsdl.options.preserveWhitespace = true;
        // Keeps the raw body beside the one the soap package reads.
        server.prependListener('request', (req) => {
            const chunks = [];
            req.on('data', (c) => chunks.push(c));
            req.on('end', () => {
                req.rawBody = Buffer.concat(chunks).toString('utf8');
            });
        });
        server.listen(0, '127.0.0.1', () => {
            process.stdout.write('port ' + server.address().port + '\n');
        });
    });
