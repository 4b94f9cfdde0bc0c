// The answers of the interop test, one table for both directions: what
// server.js answers the till's client, and the script the fake service gets
// when the npm client (client.js) calls it.
'use strict';

const dataSets = new Set([
    'Tarvo_CariHareketveTaksitleriGetir', 'Tarvo_FaturaHareketiGetir',
    'LogodanBankaKrediKartiListesiGetir', 'LogodanKasaListesiGetir', 'LogodanCariListesiGetir',
    'LogodanSatisHareketleriGetir', 'LogodanSeriNoGirisHaretleriGetir',
    'LogodanMalzemeBakiyeGetir', 'LogodanMalzemeHareketGetir', 'LogodanLogBilgisiGetir',
    'LogodanTaksitGetir', 'LogodanIsyeriListesiGetir', 'LogodanAmbarListesiGetir',
]);
const booleans = new Set([
    'LogodaHediyeCekiDurumunuDegistir', 'Tarvo_TaksitOdemesi_TaksitIadesiYap',
    'Tarvo_TaksitDuzenle', 'FaturaTaksitAciklamasiGonder', 'WebConnecitonControl',
    'LogoyaTaksitOdemesiGonder',
]);
const outs = {
    LogodanHediyeCekiGetir: {
        outiCekDurumu: 2, outdbCekTutar: 125.5, outiVerilecekTip: 1,
        outszVerilecekDeger: 'Reyon & <5>', outszCekBaslangicSaati: '08:30',
        outszCekBitisSaati: '22:00', outszCekBaslangicTarihi: '01.03.2026',
        outszCekBitisTarihi: '31.12.2026', outiLimitType: 3, outdbLimitValue: -0.25,
    },
    LogodanPuanGetir: {
        outdbPuanBakiyeOran: 150, outdbPuanBakiyeTLTutar: 12.5, outdbCariBakiye: -30.75,
        outdbCartLimit: 1000,
    },
};
const einvoiceUser = { TaxNumber: '1234567890', Definition: 'Firma A.Ş. & Ortakları' };

// The two rows of every DataSet answer; a NULL has no element.
const columns = ['CODE', 'NAME'];
const rows = [['1', 'Merkez & <Depo> Ğü'], ['2', null]];

function kind(name) {
    if (dataSets.has(name))
        return 'dataset';
    if (booleans.has(name))
        return 'boolean';
    if (outs[name])
        return 'outs';
    if (name === 'TarvoEInvUsersGetir')
        return 'einv';
    return 'string';
}

// A send answer that names its operation, blanks around both parts.
function text(name) {
    return ' 456 \u00A9 ' + name + ' kaydedildi ';
}

function escape(s) {
    return s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

// A DataSet as .NET writes it: its schema, then the diffgram with the rows.
function dataSetXml() {
    const schema = '<xs:schema id="NewDataSet" xmlns="" xmlns:xs="http://www.w3.org/2001/XMLSchema" ' +
        'xmlns:msdata="urn:schemas-microsoft-com:xml-msdata"><xs:element name="NewDataSet" ' +
        'msdata:IsDataSet="true"><xs:complexType><xs:choice minOccurs="0" maxOccurs="unbounded">' +
        '<xs:element name="Table"><xs:complexType><xs:sequence>' +
        columns.map((c) => '<xs:element name="' + c + '" type="xs:string" minOccurs="0"/>').join('') +
        '</xs:sequence></xs:complexType></xs:element></xs:choice></xs:complexType></xs:element>' +
        '</xs:schema>';
    const data = rows.map((row, i) => '<Table diffgr:id="Table' + (i + 1) + '" msdata:rowOrder="' + i +
        '">' + row.map((v, c) => (v === null ? '' : '<' + columns[c] + '>' + escape(v) + '</' +
            columns[c] + '>')).join('') + '</Table>').join('');
    return schema + '<diffgr:diffgram xmlns:msdata="urn:schemas-microsoft-com:xml-msdata" ' +
        'xmlns:diffgr="urn:schemas-microsoft-com:xml-diffgram-v1"><NewDataSet xmlns="">' + data +
        '</NewDataSet></diffgr:diffgram>';
}

// The operations of the WSDL's port type, in its order.
function operations(wsdl) {
    const port = wsdl.slice(wsdl.indexOf('<wsdl:portType'), wsdl.indexOf('</wsdl:portType>'));
    return [...port.matchAll(/<wsdl:operation name="([^"]+)"/g)].map((m) => m[1]);
}

// What server.js answers an operation; a few echo what they were sent.
function serverAnswer(name, args) {
    const result = name + 'Result';
    switch (kind(name)) {
    case 'dataset':
        return { [result]: { $xml: dataSetXml() } };
    case 'boolean':
        return { [result]: true };
    case 'outs':
        if (name === 'LogodanHediyeCekiGetir')
            return Object.assign({}, outs[name], { outszVerilecekDeger: args.fszCekNo });
        return outs[name];
    case 'einv':
        return { [result]: einvoiceUser };
    default:
        if (name === 'FaturaNoyaGoreCariReferansiGetir')
            return { [result]: args.fszFaturaNo };
        if (name === 'LogoyaPuanGonder')
            return { [result]: ' 456 \u00A9 puan kaydedildi ' };
        return { [result]: text(name) };
    }
}

// The fake service's script with the same answers.
function fakeScript(names) {
    const script = { operations: {} };
    for (const name of names) {
        switch (kind(name)) {
        case 'dataset':
            script.operations[name] = { dataset: { table: 'Table', columns, rows } };
            break;
        case 'boolean':
            script.operations[name] = { result: true };
            break;
        case 'outs':
            script.operations[name] = { out: outs[name] };
            break;
        case 'einv':
            script.operations[name] = {
                resultXml: '<TaxNumber>' + escape(einvoiceUser.TaxNumber) + '</TaxNumber>' +
                    '<Definition>' + escape(einvoiceUser.Definition) + '</Definition>',
            };
            break;
        default:
            script.operations[name] = { result: text(name) };
        }
    }
    return script;
}

module.exports = { kind, text, columns, rows, outs, einvoiceUser, operations, serverAnswer,
    fakeScript };
