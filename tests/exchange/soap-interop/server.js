// The integration web service's 37 operations on the npm "soap" package, an
// independent SOAP stack to check the till's client against.
// Usage: node server.js <wsdl> <log>. Prints "port N" once it listens on
// 127.0.0.1 and appends one JSON line per request to <log> before answering.
'use strict';
const fs = require('fs');
const http = require('http');
const sax = require('sax');
const soap = require('soap');
const answers = require('./answers');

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

// Each operation records what it got and answers as answers.js says; a few
// echo a value back so that the client reads what this stack's writer made of
// it, and LogoyaOdemeGonder answers with a fault.
const operations = {};
for (const name of answers.operations(wsdl)) {
    operations[name] = (args, cb, headers, req) => {
        record(name, args, req);
        if (name === 'LogoyaOdemeGonder') {
            throw {
                Fault: {
                    faultcode: 'soap:Server',
                    faultstring: process.env.FAULT_TEXT || 'Server was unable to process request.',
                    statusCode: 500,
                },
            };
        }
        return answers.serverAnswer(name, args);
    };
}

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
