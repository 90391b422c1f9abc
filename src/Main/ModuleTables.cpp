/*
 * Lists the compiled modules of the offered packages and registers them with the interpreter by
 * two routes. Modules shipped as libraries are rows of a ModuleLibraryTable, built by a static
 * function and passed by load() to BandHandle, which searches the frameworks folder. Linked-in
 * modules go through registerLinkedInModules, which asks the executable for their initialisers.
 * registerExtensionModules runs both kinds in a fixed order and must finish before Py_Initialize.
 */
#include "Main/ModuleTables.h"

#include "Main/BandHandle.h"
#include "Main/BuiltinModule.h"
#include "PythonSite/Pytorch/Torch.h"

// The prefix goes into the built-in name and not into the short name, which alone leads to the
// library and its entry point. For example "__numpy_linalg_" with "_umath_linalg" gives the row
// "_umath_linalg", "__numpy_linalg__umath_linalg"; the double underscore comes from the short
// name's own leading one.
ModuleLibraryTable& ModuleLibraryTable::prefixed(const char* prefix, std::initializer_list<const char*> shortNames)
{
    for (const char* name : shortNames)
        row(QString::fromLatin1(name), QString::fromLatin1(prefix) + QString::fromLatin1(name));
    return *this;
}

// The two lists are parallel: index i of both makes one row. Append to them together, as here, or
// later rows pair a library with another module's name.
ModuleLibraryTable& ModuleLibraryTable::row(const QString& shortName, const QString& builtinName)
{
    shortNames << shortName;
    builtinNames << builtinName;
    return *this;
}

// Opens libraries and adds to the interpreter's table, so a second call would register the same
// names again.
void ModuleLibraryTable::load() const
{
    BandHandle(package, shortNames, builtinNames);
}

static ModuleLibraryTable numpyModuleLibraries()
{
    // The chained calls return a reference to this temporary; returning by value copies the table
    // out before the temporary ends. The other table functions work the same way.
    return ModuleLibraryTable("numpy")
        .prefixed("__numpy_linalg_", {"lapack_lite", "_umath_linalg"})
        .prefixed("__numpy_fft_", {"fftpack_lite"})
        .prefixed("__numpy_random_", {"mtrand"});
}

void init_numpy()
{
    // NumPy uses both routes: the linalg, fft and random modules come from libraries, the core
    // module from the executable.
    numpyModuleLibraries().load();
    registerLinkedInModules("__numpy_core_", {"_multiarray_umath"});
}

void init_scipy()
{
    // The lookup uses the short name without its package, so all linked-in lists share one set of
    // "PyInit_" symbols. Two modules with the same short name would both get the same initialiser,
    // whatever their prefixes.
    registerLinkedInModules("__scipy__lib_", {"_ccallback_c", "_fpumode", "messagestream"});
    registerLinkedInModules("__scipy_cluster_", {"_vq", "_hierarchy", "_optimal_leaf_ordering"});
    registerLinkedInModules("__scipy_fftpack_", {"_fftpack", "convolve"});
    registerLinkedInModules("__scipy_integrate_", {"_dop", "_odepack", "_quadpack", "lsoda", "vode"});
    registerLinkedInModules("__scipy_interpolate_",
                            {"_bspl", "_fitpack", "_interpolate", "_ppoly", "dfitpack", "interpnd"});
    registerLinkedInModules("__scipy_io_matlab_", {"mio5_utils", "mio_utils", "streams"});
    registerLinkedInModules("__scipy_linalg_", {"_decomp_update", "_fblas", "_flapack", "_flinalg",
                                                "_interpolative", "_solve_toeplitz", "cython_blas",
                                                "cython_lapack"});
    registerLinkedInModules("__scipy_ndimage_", {"_nd_image", "_ni_label"});
    // The short name brings two underscores of its own: the symbol is "PyInit___odrpack" and the
    // built-in name "__scipy_odr___odrpack".
    registerLinkedInModules("__scipy_odr_", {"__odrpack"});
    registerLinkedInModules("__scipy_optimize_", {"_cobyla", "_group_columns", "_lbfgsb", "_minpack", "_nnls",
                                                  "_slsqp", "_zeros", "minpack2", "moduleTNC"});
    registerLinkedInModules("__scipy_optimize__lsq_", {"givens_elimination"});
    registerLinkedInModules("__scipy_optimize__trlib_", {"_trlib"});
    registerLinkedInModules("__scipy_signal_", {"_max_len_seq_inner", "_peak_finding_utils", "_spectral",
                                                "_upfirdn_apply", "sigtools", "spline"});
    registerLinkedInModules("__scipy_sparse_csgraph_",
                            {"_min_spanning_tree", "_reordering", "_shortest_path", "_tools", "_traversal"});
    registerLinkedInModules("__scipy_sparse_linalg_dsolve_", {"_superlu"});
    registerLinkedInModules("__scipy_sparse_linalg_eigen_arpack_", {"_arpack"});
    registerLinkedInModules("__scipy_sparse_linalg_isolve_", {"_iterative"});
    registerLinkedInModules("__scipy_sparse_", {"_csparsetools", "_sparsetools"});
    registerLinkedInModules("__scipy_spatial_", {"_distance_wrap", "_hausdorff", "_voronoi", "ckdtree", "qhull"});
    registerLinkedInModules("__scipy_special_",
                            {"_comb", "_ellip_harm_2", "_ufuncs_cxx", "_ufuncs", "cython_special", "specfun"});
    registerLinkedInModules("__scipy_stats_", {"_stats", "mvn", "statlib"});
}

void init_lxml()
{
    // A name that the executable does not define is passed over, so it gets no built-in entry at
    // all, unlike a null initialiser given to registerBuiltinModule directly.
    registerLinkedInModules("__lxml_", {"_elementpath", "builder", "etree", "clean", "diff", "objectify", "sax"});
}

void registerSingleModules()
{
    registerLinkedInModules("__markupsafe_", {"_speedups"});
    registerLinkedInModules("__cv2_", {"cv2"});
    // Named directly because the symbol does not follow the pattern: a lookup for "_C" would ask
    // for "PyInit__C", not "PyInit__Torch". The direct reference also makes this initialiser a
    // requirement of the link, where the looked-up modules may be absent.
    registerBuiltinModule(QStringLiteral("__torch__C"), &PyInit__Torch);
    registerLinkedInModules("__torch_", {"_dl"});
}

static ModuleLibraryTable torchvisionModuleLibraries()
{
    // The package word still takes part in finding a library whose built-in name has no prefix:
    // "_sentencepiece" is sought as "torchvision--sentencepiece" but registered as plain
    // "_sentencepiece".
    return ModuleLibraryTable("torchvision")
        .prefixed("__torchvision_", {"_C"})
        .row("_sentencepiece", "_sentencepiece");
}

void init_torchvision()
{
    torchvisionModuleLibraries().load();
}

static ModuleLibraryTable matplotlibModuleLibraries()
{
    // Here too kiwisolver is found as "matplotlib-kiwisolver" and registered under its bare name.
    return ModuleLibraryTable("matplotlib")
        .prefixed("__matplotlib_backends_", {"_backend_agg", "_tkagg"})
        .prefixed("__matplotlib_", {"ttconv", "_png", "_image", "_contour", "_qhull", "_tri", "ft2font", "_path"})
        .row("kiwisolver", "kiwisolver");
}

void init_matplotlib()
{
    matplotlibModuleLibraries().load();
}

static ModuleLibraryTable pandasModuleLibraries()
{
    // Modules from different subpackages share one flat set of folder names, since the subpackage
    // appears only in the prefix: "np_datetime" is sought as "pandas-np-datetime" and registered
    // as "__pandas__libs_tslibs_np_datetime".
    return ModuleLibraryTable("pandas")
        .prefixed("__pandas_util_", {"_move"})
        .prefixed("__pandas_io_msgpack_", {"_packer", "_unpacker"})
        .prefixed("__pandas_io_sas_", {"_sas"})
        .prefixed("__pandas__libs_",
                  {"writers", "properties", "interval", "reduction", "lib", "join", "testing", "reshape",
                   "internals", "hashing", "missing", "groupby", "parsers", "ops", "indexing", "sparse", "window",
                   "tslib", "index", "algos", "skiplist", "hashtable", "json"})
        .prefixed("__pandas__libs_tslibs_",
                  {"ccalendar", "conversion", "fields", "nattype", "timedeltas", "frequencies", "resolution",
                   "offsets", "np_datetime", "period", "timezones", "strptime", "parsing", "timestamps"});
}

void init_pandas()
{
    pandasModuleLibraries().load();
}

static ModuleLibraryTable statsmodelsModuleLibraries()
{
    // The smoothers and the filters both have a "_conventional" and a "_univariate" module. The
    // filters' pair therefore has short names ending in "_f", with the built-in names written out
    // in full; with equal short names, BandHandle would stop at the smoothers' rows. The library
    // of "_conventional_f" must accordingly export "PyInit__conventional_f".
    return ModuleLibraryTable("statsmodels")
        .prefixed("__statsmodels_nonparametric_", {"linbin", "_smoothers_lowess"})
        .prefixed("__statsmodels_tsa_statespace_", {"_kalman_filter", "_representation", "_tools",
                                                    "_simulation_smoother", "_kalman_smoother", "_statespace"})
        .prefixed("__statsmodels_tsa_statespace__smoothers_",
                  {"_classical", "_alternative", "_conventional", "_univariate"})
        .prefixed("__statsmodels_tsa_statespace__filters_", {"_inversions"})
        .prefixed("__statsmodels_tsa_regime_switching_", {"_hamilton_filter", "_kim_smoother"})
        .prefixed("__statsmodels_tsa_kalmanf_", {"kalman_loglike"})
        .row("_conventional_f", "__statsmodels_tsa_statespace__filters__conventional")
        .row("_univariate_f", "__statsmodels_tsa_statespace__filters__univariate");
}

void init_statsmodels()
{
    statsmodelsModuleLibraries().load();
}

static ModuleLibraryTable sklearnModuleLibraries()
{
    // "_utils" is taken by the manifold module, so the tree module's row uses the short name
    // "_utilstree" and spells out its built-in name, "__sklearn_tree__utils".
    return ModuleLibraryTable("sklearn")
        .prefixed("__sklearn_tree_", {"_tree", "_criterion", "_splitter"})
        .prefixed("__sklearn_metrics_cluster_", {"expected_mutual_info_fast"})
        .prefixed("__sklearn_metrics_", {"pairwise_fast"})
        .prefixed("__sklearn_ensemble_", {"_gradient_boosting"})
        .prefixed("__sklearn_cluster_", {"_k_means", "_hierarchical", "_dbscan_inner", "_k_means_elkan"})
        .prefixed("__sklearn_feature_extraction_", {"_hashing"})
        .prefixed("__sklearn___check_build_", {"_check_build"})
        .prefixed("__sklearn_datasets_", {"_svmlight_format"})
        .prefixed("__sklearn_linear_model_", {"sgd_fast", "sag_fast", "cd_fast"})
        .prefixed("__sklearn_utils_", {"arrayfuncs", "graph_shortest_path", "murmurhash", "sparsefuncs_fast",
                                       "fast_dict", "weight_vector", "_logistic_sigmoid", "seq_dataset", "lgamma",
                                       "_random"})
        .prefixed("__sklearn_", {"_isotonic"})
        .prefixed("__sklearn_svm_", {"libsvm", "liblinear", "libsvm_sparse"})
        .prefixed("__sklearn_manifold_", {"_barnes_hut_tsne", "_utils"})
        .prefixed("__sklearn_decomposition_", {"cdnmf_fast", "_online_lda"})
        .prefixed("__sklearn_neighbors_", {"quad_tree", "typedefs", "ball_tree", "dist_metrics", "kd_tree"})
        .row("_utilstree", "__sklearn_tree__utils");
}

void init_sklearn()
{
    sklearnModuleLibraries().load();
}

static ModuleLibraryTable skimageModuleLibraries()
{
    // When adding a module, check its short name against the whole table and not just its own
    // group, because the group's prefix plays no part in the match.
    return ModuleLibraryTable("skimage")
        .prefixed("__skimage_filters_", {"_ctmf"})
        .prefixed("__skimage_filters_rank_", {"bilateral_cy", "generic_cy", "percentile_cy", "core_cy"})
        .prefixed("__skimage_restoration_",
                  {"_denoise_cy", "_unwrap_1d", "_unwrap_2d", "_nl_means_denoising", "_unwrap_3d"})
        .prefixed("__skimage_segmentation_", {"_felzenszwalb_cy", "_slic", "_quickshift_cy"})
        .prefixed("__skimage_io__plugins_", {"_colormixer", "_histograms"})
        .prefixed("__skimage_graph_", {"_mcp", "_spath", "heap"})
        .prefixed("__skimage_measure_", {"_ccomp", "_pnpoly", "_marching_cubes_classic_cy",
                                         "_marching_cubes_lewiner_cy", "_find_contours_cy", "_moments_cy"})
        .prefixed("__skimage__shared_", {"transform", "interpolation", "geometry"})
        .prefixed("__skimage_morphology_", {"_extrema_cy", "_skeletonize_3d_cy", "_convex_hull",
                                            "_greyreconstruct", "_skeletonize_cy", "_watershed"})
        .prefixed("__skimage_feature_", {"_texture", "orb_cy", "_hoghistogram", "brief_cy", "censure_cy", "_haar",
                                         "_hessian_det_appx", "corner_cy"})
        .prefixed("__skimage_external_tifffile_", {"_tifffile"})
        .prefixed("__skimage_transform_", {"_warps_cy", "_hough_transform", "_radon_transform", "_seam_carving"})
        .prefixed("__skimage_draw_", {"_draw"})
        .prefixed("__skimage_future_graph_", {"_ncut_cy"});
}

void init_skimage()
{
    skimageModuleLibraries().load();
}

static ModuleLibraryTable pywtModuleLibraries()
{
    return ModuleLibraryTable("pywt").prefixed("__pywt__extensions_", {"_cwt", "_dwt", "_swt", "_pywt"});
}

static ModuleLibraryTable PILModuleLibraries()
{
    // Short names that begin alike do not clash, because BandHandle compares whole names:
    // "PIL--imaging" does not match the entry "PIL--imagingft".
    return ModuleLibraryTable("PIL")
        .prefixed("__PIL_", {"_webp", "_imagingft", "_imagingcms", "_imaging", "_imagingmath", "_imagingtk",
                             "_imagingmorph"});
}

void init_pywt()
{
    pywtModuleLibraries().load();
}

void init_PIL()
{
    PILModuleLibraries().load();
}

// Builds fresh copies and opens nothing. The packages that have only linked-in modules do not
// appear, nor do NumPy's core module and the single registrations. A new table has to be added
// here as well as to registerExtensionModules.
std::vector<ModuleLibraryTable> moduleLibraryTables()
{
    return {numpyModuleLibraries(),       torchvisionModuleLibraries(), matplotlibModuleLibraries(),
            pandasModuleLibraries(),      statsmodelsModuleLibraries(), sklearnModuleLibraries(),
            skimageModuleLibraries(),     pywtModuleLibraries(),        PILModuleLibraries()};
}

// The order matters because BandHandle opens libraries with global visibility: a package's
// libraries can resolve symbols from packages loaded before it, not from those after. Call it
// once, since a repeat would append the names again.
void registerExtensionModules()
{
    init_numpy();
    init_scipy();
    init_lxml();
    registerSingleModules();
    init_torchvision();
    init_matplotlib();
    init_pandas();
    init_statsmodels();
    init_sklearn();
    init_skimage();
    init_pywt();
    init_PIL();
}
