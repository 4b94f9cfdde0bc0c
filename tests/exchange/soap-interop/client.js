// The npm "soap" client calling the till's stand-in of the integration web
// service, the other way round of server.js.
// Usage: node client.js script <wsdl>          prints the stand-in's script
//        node client.js call <wsdl> <url> <out> calls every operation once
// and writes, per operation, the arguments sent and what the client read.
'use strict';
const fs = require('fs');
const soap = require('soap');
const answers = require('./answers');

const [mode, wsdlPath, url, outPath] = process.argv.slice(2);
const wsdl = fs.readFileSync(wsdlPath, 'utf8');
const names = answers.operations(wsdl);

if (mode === 'script') {
    process.stdout.write(JSON.stringify(answers.fakeScript(names)));
    process.exit(0);
}

// The rows of a DataSet result as the client parsed it: the diffgram's
// dataset element and its rows, whatever the prefixes.
function rowsOf(result) {
    if (!result || typeof result !== 'object')
        return null;
    const key = Object.keys(result).find((k) => k.replace(/^.*:/, '') === 'diffgram');
    if (!key)
        return null;
    const diffgram = result[key];
    const dataSetKey = Object.keys(diffgram).find((k) => !k.startsWith('$') && k !== 'attributes');
    if (!dataSetKey)
        return null;
    const tables = diffgram[dataSetKey].Table;
    const list = Array.isArray(tables) ? tables : tables ? [tables] : [];
    return list.map((t) => answers.columns.map((c) => (c in t ? String(t[c]) : null)));
}

// One document for every XML parameter: a row with its own CONTROLGUID.
function documentFor(name, parameter) {
    return '<NewDataSet><Table><CONTROLGUID>{0E984725-C51C-4BF4-9960-E1C80E27ABA0}</CONTROLGUID>' +
        '<EXPLANATION>' + name + '/' + parameter + ' &amp; Ş</EXPLANATION></Table></NewDataSet>';
}

// Blanks around texts are part of them, as they are for the till.
soap.createClient(wsdlPath, { endpoint: url, preserveWhitespace: true }, async (err, client) => {
    if (err) {
        process.stderr.write(String(err) + '\n');
        process.exit(1);
    }
    const described = client.describe().Service.ServiceSoap;
    const out = {};
    for (const name of names) {
        const input = described[name].input || {};
        const args = {};
        const sent = {};
        for (const parameter of Object.keys(input)) {
            if (parameter.startsWith('fxml')) {
                const xml = documentFor(name, parameter);
                args[parameter] = { $xml: xml };
                sent[parameter] = xml;
            } else if (parameter.startsWith('fi')) {
                args[parameter] = parameter === 'fiFirmaNo' ? 125 : parameter === 'fiDonemNo' ? 3 : 2;
                sent[parameter] = String(args[parameter]);
            } else {
                args[parameter] = parameter + ' <&> Ğ';
                sent[parameter] = args[parameter];
            }
        }
        try {
            const [result] = await client[name + 'Async'](args);
            const entry = { parameters: Object.keys(input), sent, kind: answers.kind(name) };
            if (entry.kind === 'dataset')
                entry.rows = rowsOf(result && result[name + 'Result']);
            else if (entry.kind === 'outs')
                entry.outs = result;
            else if (entry.kind === 'einv')
                entry.einv = result && result[name + 'Result'];
            else
                entry.result = result ? result[name + 'Result'] : null;
            out[name] = entry;
        } catch (e) {
            out[name] = { error: String(e && e.message ? e.message : e) };
        }
    }
    fs.writeFileSync(outPath, JSON.stringify({ operations: names, results: out, answers: {
        columns: answers.columns, rows: answers.rows, outs: answers.outs,
        einvoiceUser: answers.einvoiceUser,
        texts: Object.fromEntries(names.map((n) => [n, answers.text(n)])),
    } }, null, 1));
});
